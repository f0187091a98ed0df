#include "platform/descriptors.h"

#include <cerrno>

#include "platform/signals.h"
#include "platform/system_calls.h"

namespace nodapex {

int OpenDescriptor(const NativePath& path, int flags, unsigned mode) {
  int fd;
  while ((fd = sys::open(path.c_str(), flags, static_cast<mode_t>(mode))) < 0 && errno == EINTR)
    HearInterruption();
  return fd;
}

int CloseDescriptor(int fd) {
  if (sys::close(fd) == 0) return 0;
  if (errno != EINTR) return -1;
  HearInterruption();
  return 0;
}

}  // namespace nodapex
