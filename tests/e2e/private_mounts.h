// Mounts that only this test process, and the programs it starts, see.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace nodapex::e2e {

// Moves this process into a mount namespace of its own in which every mount
// is private, so that what it mounts next reaches no other process. False,
// with the reason in `why`, where the system does not let a test do that.
inline bool EnterPrivateMounts(std::string& why) {
  if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
    return true;
  why = std::string("no private mounts here: ") + std::strerror(errno);
  return false;
}

}  // namespace nodapex::e2e
