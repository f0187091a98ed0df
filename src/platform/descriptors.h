// Opening, writing, giving away and closing the system's file descriptors,
// as every file of the program does.
#pragma once

#include <string_view>

#include "platform/paths.h"

namespace nodapex {

// Opens `path` with the system's open flags and mode, going on when a signal
// interrupts (a stop signal ends the program there): the descriptor, or -1
// with errno set.
int OpenDescriptor(const NativePath& path, int flags, unsigned mode);

// Writes all of `bytes` to `fd`, going on where a write that a signal
// interrupted or cut short stopped: 0, or -1 with errno set.
int WriteDescriptor(int fd, std::string_view bytes);

// Gives the open file `fd` to `owner` and `group`, or at least to the group,
// as far as the system allows: a user who is not root may give away neither,
// and a file system that keeps no owners (FAT, some network mounts) refuses
// both with EPERM, which is no failure here. 0, or the errno of a failure.
int GiveDescriptorTo(int fd, unsigned owner, unsigned group);

// Closes a descriptor; a close that a signal interrupted counts as done (on
// Linux the descriptor is gone, and closing it again could close another
// file). 0, or -1 with errno set.
int CloseDescriptor(int fd);

}  // namespace nodapex
