#include "platform/read_small_file.h"

#include "platform/dos.h"
#include "platform/input_file.h"

namespace nodapex {

bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  InputFile file;
  if (!file.TryOpen(NativePath(path), TextFromNative(path))) return false;
  // Nothing here may end the program: a descriptor that fails to close has
  // still been read, and InputFile's destructor closes without a report.
  if (file.TryReadUpTo(limit, bytes) == InputFile::Outcome::Whole) return true;
  bytes.clear();
  return false;
}

}  // namespace nodapex
