#include "nodelist/newest_nodelist.h"

#include <tuple>

namespace nodapex {

std::size_t NewestNodelist(const std::vector<NodelistFile>& files) {
  std::size_t taken = kNoNodelist;
  // Newer, higher, then the earlier name: the one that wins over `taken`.
  auto wins = [&](const NodelistFile& f) {
    if (taken == kNoNodelist) return true;
    const NodelistFile& t = files[taken];
    return std::tuple(f.modified, NumberValue(f.extension), t.name.str()) >
           std::tuple(t.modified, NumberValue(t.extension), f.name.str());
  };
  for (std::size_t i = 0; i < files.size(); ++i)
    if (IsNumber(files[i].extension) && wins(files[i])) taken = i;
  return taken;
}

}  // namespace nodapex
