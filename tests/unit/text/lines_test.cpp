// The one line rule: CR LF, CR and LF each end a line, a Ctrl-Z ends the text
// where it is told so, whatever blocks the text comes in.

#include "text/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nodapex {
namespace {

// The lines the splitter gives of `bytes` fed in blocks of `block` bytes,
// each kept to its first `max`.
std::vector<std::string> SplitAll(const std::string& bytes, std::size_t max, bool ctrlZ,
                                  std::size_t block = 4) {
  LineSplitter splitter(ctrlZ);
  std::vector<std::string> lines;
  std::string line;
  bool inLine = false;
  for (std::size_t at = 0; at < bytes.size(); at += block) {
    std::string_view rest = std::string_view(bytes).substr(at, block), piece;
    for (LineSplitter::Found f; (f = splitter.Next(rest, piece)) != LineSplitter::kNothing;) {
      inLine = true;
      line.append(piece.substr(0, max - std::min(max, line.size())));
      if (f == LineSplitter::kLineEnd) {
        lines.push_back(line);
        line.clear();
        inLine = false;
      }
    }
  }
  if (inLine) lines.push_back(line);
  return lines;
}

TEST(LineSplitter, LineEndsCtrlZAndLongLines) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitAll("a\r\nbb\r\n", 80, false), (V{"a", "bb"}));
  EXPECT_EQ(SplitAll("a\nbb\n", 80, false), (V{"a", "bb"}));
  EXPECT_EQ(SplitAll("a\rbb\r", 80, false), (V{"a", "bb"}));
  EXPECT_EQ(SplitAll("a\r\n\r\nc", 80, false), (V{"a", "", "c"}));
  EXPECT_EQ(SplitAll("a\n\n", 80, false), (V{"a", ""}));
  EXPECT_EQ(SplitAll("", 80, false), V{});
  EXPECT_EQ(SplitAll("abc\r\n\x1a" "def\r\n", 80, true), (V{"abc"}));
  EXPECT_EQ(SplitAll("abc\r\n\x1a" "d\r\n", 80, false), (V{"abc", "\x1a" "d"}));
  EXPECT_EQ(SplitAll("abcdefgh\r\nxy\r\n", 3, false), (V{"abc", "xy"}));
  // A CR LF split across the buffer is one line end.
  EXPECT_EQ(SplitAll("abc\r\nd", 80, false, 4), (V{"abc", "d"}));
}

TEST(LineSplitter, TheSameLinesWhateverTheBlocks) {
  const std::string text = "one\r\ntwo\rthree\n\r\nfour\r\r\nlast";
  const std::vector<std::string> lines = {"one", "two", "three", "", "four", "", "last"};
  for (std::size_t block = 1; block <= text.size(); ++block)
    EXPECT_EQ(SplitAll(text, 80, true, block), lines) << "blocks of " << block;
}

TEST(LineSplitter, NothingIsTakenAfterACtrlZ) {
  LineSplitter splitter(true);
  std::string_view block = "ab\x1a" "cd\n", piece;
  EXPECT_EQ(splitter.Next(block, piece), LineSplitter::kPart);
  EXPECT_EQ(piece, "ab");
  EXPECT_TRUE(splitter.Ended());
  std::string_view more = "ef\n";
  EXPECT_EQ(splitter.Next(more, piece), LineSplitter::kNothing);
  EXPECT_EQ(more, "ef\n");
}

TEST(TakeLine, LinesOfAWholeText) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\rb\n", {"a", "", "b"}},
      {"a\x1a" "b", {"a\x1a" "b"}},  // a Ctrl-Z is a character of a whole text
  };
  for (const Case& c : cases) {
    std::string_view rest = c.text, line;
    std::vector<std::string> got;
    while (TakeLine(rest, line)) got.emplace_back(line);
    EXPECT_EQ(got, c.lines) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace nodapex
