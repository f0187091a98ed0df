// Signals: the stop signals, job control, window size changes and crashes.
//
// A handler only records its signal and writes a byte to a pipe that the key
// wait watches; what the signal asks for happens outside the handler, in
// CheckForSignal, where no call is unsafe.
#pragma once

#include <string_view>

struct termios;  // only pointed to: the program above platform/ sees no system header

namespace nodapex {

// Hang-up, interrupt, terminate, quit (Ctrl-\), a broken pipe, SIGUSR1,
// SIGUSR2, the timers' SIGALRM, SIGVTALRM and SIGPROF, the CPU limit's
// SIGXCPU, SIGIO (SIGPOLL), SIGPWR, SIGSTKFLT and the real-time signals
// SIGRTMIN to SIGRTMAX restore the terminal, remove unfinished output files
// and end the program with 128 + the signal number. They interrupt a call
// that waits (none is restarted), so a read that blocks ends too: the call
// fails with EINTR, and HearInterruption ends the program there. Ctrl-Z
// gives the terminal back while the program is stopped; continuing it (after
// Ctrl-Z or SIGSTOP) takes the terminal again and draws the whole screen. A
// crash (SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS) puts the
// terminal back as far as that is safe and lets the signal end the program as
// it would have, core dump included; its handler runs on a stack of its own,
// so a stack overflow does so too. All of these are unblocked if the program
// was started with them blocked. SIGXFSZ is ignored: a write past the file
// size limit fails as a write error. The fatal reports for running out of
// memory and for an unhandled exception are installed with them
// (InstallFatalErrorHandlers). Nothing is ending after this call.
void InstallSignalHandlers();

// Acts on the signals recorded since the last call: ends the program for a
// stop signal, stops and continues it for Ctrl-Z, follows a continue or a
// window size change; returns at once when none has come, or when the
// program is ending already. The key wait calls it when woken, long work
// (reading a large file, scanning a directory) between blocks.
void CheckForSignal();

// For a call that failed with EINTR: ends the program as the stop signal
// that came says, unless the program is ending already; otherwise returns,
// and the call is made again (another signal interrupted it).
void HearInterruption();

// The program has begun to end (the terminal given back, the last lines
// written): from here on an interrupted call is made again, and no signal
// ends the program another way. The ends of the program call it.
void BeginEnding();

// The descriptor that becomes readable when a signal has come (-1 before
// InstallSignalHandlers); CheckForSignal empties it.
int SignalWakeFd();

// Ends the program as the stop signal `sig` does: the terminal restored,
// unfinished output files removed, exit code 128 + sig. An end of input on the
// terminal ends it as a hang-up.
[[noreturn]] void EndBySignal(int sig);

// What the terminal does for job control and window size changes; each is
// called from CheckForSignal, never from a handler.
struct TerminalSignalHooks {
  void (*suspend)() = nullptr;  // before the program stops: give the terminal back
  void (*resume)() = nullptr;   // after it continues: take it again, draw everything
  void (*resize)() = nullptr;   // the window size changed
};
void SetTerminalSignalHooks(const TerminalSignalHooks& hooks);

// What a crash handler may still do for the terminal: set its modes back to
// `modes` on `fd` and write `bytes` (attributes off, cursor on, keypad and
// mouse off, the user's screen back). Empty bytes and a null `modes` forget it.
void SetEmergencyRestore(std::string_view bytes, int fd, const struct termios* modes);

}  // namespace nodapex
