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

int CloseDescriptor(int fd) {
  if (sys::close(fd) == 0 || errno == EINTR) return 0;
  return -1;
}

}  // namespace nodapex
