// The terminal's own system calls: reading what is typed, writing the
// screen, waiting on the keyboard and the signals, the window's size and the
// terminal's modes. Each goes through the table of system calls, so that a
// test can fail it.
//
// Only the terminal includes this header (it brings <termios.h> and
// <poll.h> with it).
#pragma once

#include <poll.h>
#include <termios.h>

#include <cstddef>
#include <string_view>

namespace nodapex {

// Reads what was typed into `into`: the count of bytes, 0 at the end of
// input, or -1 with errno set.
long ReadTerminal(int fd, char* into, std::size_t size);

// Writes all of `bytes`, again after a signal interrupts, waiting while the
// terminal takes no more (a descriptor another program made non-blocking);
// false, with errno set, when the terminal refuses them.
bool WriteTerminal(int fd, std::string_view bytes);

// Waits as poll does, for at most `timeoutMs` (-1: as long as it takes).
int WaitForTerminal(pollfd* fds, nfds_t count, int timeoutMs);

// The window's size; false when the terminal does not tell it.
bool TerminalSize(int fd, int& cols, int& rows);

// The terminal's modes; false, with errno set, when they cannot be read.
bool ReadTerminalModes(int fd, termios& modes);
// Sets the modes once what was written has gone out, again after a signal
// interrupts; false, with errno set, when they cannot be set.
bool SetTerminalModes(int fd, const termios& modes);

// Drops what was typed and not yet read.
void DropTypedInput(int fd);

// Why no file can be opened: EMFILE or ENFILE when no descriptor is left to
// spare, else 0.
int NoDescriptorToSpare();

// Why the file at `path`, which is there, cannot be read: the errno of its
// open or of its first read (EACCES, EISDIR, EIO...). 0 when it can be read,
// and when nothing is there or the path cannot be looked at.
int UnreadableFile(const char* path);

}  // namespace nodapex
