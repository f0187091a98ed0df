#include "platform/descriptors.h"

#include <cerrno>

#include "platform/system_calls.h"

namespace nodapex {

int OpenDescriptor(const NativePath& path, int flags, unsigned mode) {
  int fd;
  do {
    fd = sys::open(path.c_str(), flags, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int GiveDescriptorTo(int fd, unsigned owner, unsigned group) {
  if (sys::fchown(fd, owner, group) == 0) return 0;
  if (errno != EPERM) return errno;
  if (sys::fchown(fd, static_cast<uid_t>(-1), group) == 0 || errno == EPERM) return 0;
  return errno;
}

int CloseDescriptor(int fd) {
  if (sys::close(fd) == 0 || errno == EINTR) return 0;
  return -1;
}

}  // namespace nodapex
