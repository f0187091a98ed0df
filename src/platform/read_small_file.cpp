#include "platform/read_small_file.h"

#include "platform/dos.h"
#include "platform/files.h"

namespace nodapex {

bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  InputFile file;
  if (!file.TryOpen(NativePath(path), TextFromNative(path))) return false;
  char block[65536];
  bool whole = false;
  while (true) {
    long n = file.Read(block, sizeof block);
    if (n <= 0) {
      whole = n == 0;
      break;
    }
    if (bytes.size() + static_cast<std::size_t>(n) > limit) break;
    bytes.append(block, static_cast<std::size_t>(n));
  }
  // Nothing here may end the program: a descriptor that fails to close has
  // still been read, and InputFile's destructor closes without a report.
  if (!whole) bytes.clear();
  return whole;
}

}  // namespace nodapex
