// The lines of a text file: what ends a line and what ends the file, and the
// one way a text is split into its lines.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace nodapex {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
// A DOS text file may end with a Ctrl-Z: nothing after it is text.
constexpr char kCtrlZ = '\x1A';
// The bytes that end a line: CR and LF each end one, and so does CR LF.
constexpr std::string_view kLineEnds = "\r\n";

constexpr bool IsLineEnd(char c) { return c == kCarriageReturn || c == kLineFeed; }

// How much of a line is kept to be converted to a text: a line of 255
// characters takes at most four bytes each in UTF-8.
constexpr std::size_t kRawLineLimit = 4 * Text::kMaxLength;

// A text split into its lines as it comes, in blocks of any size: CR LF, CR
// and LF each end a line, also where a block ends between the CR and the
// LF, and, where the splitter is told so, a Ctrl-Z ends the text. The last
// line needs no line end. The splitter keeps no bytes: the pieces it hands
// out lie in the blocks given.
class LineSplitter {
 public:
  explicit LineSplitter(bool ctrlZEnds) : ctrlZEnds_(ctrlZEnds) {}

  // What Next found at the front of a block.
  enum Found {
    kNothing,  // the block holds no more of the text
    kPart,     // `piece` is part of the line, up to the end of the block or the text
    kLineEnd,  // `piece` is the rest of the line, whose end is taken off too
  };
  // Takes the next piece of the current line off the front of `block`.
  Found Next(std::string_view& block, std::string_view& piece);
  // True once a Ctrl-Z has ended the text.
  bool Ended() const { return ended_; }

 private:
  bool ctrlZEnds_;
  bool afterCr_ = false;  // a CR ended the last block: an LF first in the next is its end too
  bool ended_ = false;
};

// Takes the first line of the whole text `rest` off into `line`, without its
// end, as LineSplitter splits it (a Ctrl-Z is a character here). False when
// `rest` is empty.
bool TakeLine(std::string_view& rest, std::string_view& line);

}  // namespace nodapex
