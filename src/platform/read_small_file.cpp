#include "platform/read_small_file.h"

#include <unistd.h>

#include "platform/files.h"
#include "platform/signals.h"

namespace nodapex {

bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  int fd = OpenNativeForReading(path);
  if (fd < 0) return false;
  char block[65536];
  bool whole = false;
  while (true) {
    long n = ReadBlock(fd, block, sizeof block);
    if (n <= 0) {
      whole = n == 0;
      break;
    }
    if (bytes.size() + static_cast<std::size_t>(n) > limit) break;
    bytes.append(block, static_cast<std::size_t>(n));
    CheckForSignal();
  }
  ::close(fd);
  if (!whole) bytes.clear();
  return whole;
}

}  // namespace nodapex
