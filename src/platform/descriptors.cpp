#include "platform/descriptors.h"

#include <cerrno>
#include <cstddef>

#include "platform/system_calls.h"

namespace nodapex {

int OpenDescriptor(const NativePath& path, int flags, unsigned mode) {
  int fd;
  do {
    fd = sys::open(path.c_str(), flags, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int WriteDescriptor(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = sys::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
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
