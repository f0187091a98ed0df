// Which of the files a nodelist search found is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/text.h"

namespace nodapex {

// A file that matched the nodelist's base: its name as the directory holds
// it, what stands for the extension, and when its contents last changed.
struct NodelistFile {
  Text name;
  Text extension;
  std::int64_t modified = 0;  // ns since 1970
};

constexpr std::size_t kNoNodelist = static_cast<std::size_t>(-1);

// The index of the file taken: among those whose extension is a number, the
// one modified last; of equal times the one with the highest number, then the
// name first in byte order. kNoNodelist when no extension is a number. The
// order of `files`, the directory's, plays no part: a POSIX directory lists
// its names in no order of their making, as DOS did.
std::size_t NewestNodelist(const std::vector<NodelistFile>& files);

}  // namespace nodapex
