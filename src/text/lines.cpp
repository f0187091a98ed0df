#include "text/lines.h"

namespace nodapex {

LineSplitter::Found LineSplitter::Next(std::string_view& block, std::string_view& piece) {
  piece = {};
  if (ended_) return kNothing;
  if (afterCr_ && !block.empty()) {
    afterCr_ = false;
    if (block.front() == kLineFeed) block.remove_prefix(1);
  }
  if (block.empty()) return kNothing;
  std::size_t end = 0;
  while (end < block.size() && !IsLineEnd(block[end]) && !(ctrlZEnds_ && block[end] == kCtrlZ))
    ++end;
  piece = block.substr(0, end);
  if (end == block.size()) {
    block = {};
    return kPart;
  }
  const char c = block[end];
  if (c == kCtrlZ) {
    ended_ = true;
    block = {};
    return piece.empty() ? kNothing : kPart;
  }
  block.remove_prefix(end + 1);
  if (c == kCarriageReturn) {
    if (block.empty())
      afterCr_ = true;
    else if (block.front() == kLineFeed)
      block.remove_prefix(1);
  }
  return kLineEnd;
}

bool TakeLine(std::string_view& rest, std::string_view& line) {
  LineSplitter lines(false);
  return lines.Next(rest, line) != LineSplitter::kNothing;
}

}  // namespace nodapex
