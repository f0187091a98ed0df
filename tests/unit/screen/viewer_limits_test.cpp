// How much of a file the viewer holds, and in how much memory.

#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/viewer.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::TempDir;
using testing::WriteFile;

std::size_t HeapInUse() {
  struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

TEST(ViewerLimits, MemoryIsTheFileAndAFewBytesALine) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string line;
  } const cases[] = {
      {"empty lines", ""},
      {"short lines", "Welcome to the net, and mind the nodelist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t lines = 100000;
    std::string file;
    for (std::size_t i = 0; i < lines; ++i) file += c.line + "\r\n";
    WriteFile(dir / "Intro.txt", file);
    std::size_t before = HeapInUse();
    TextViewer viewer;
    ASSERT_TRUE(viewer.Load("Intro.txt"));
    std::size_t held = HeapInUse() - before;
    EXPECT_EQ(viewer.LineCount(), lines);
    EXPECT_EQ(viewer.Line(lines - 1), c.line);
    EXPECT_LE(held, file.size() + 8 * lines + 65536) << held / lines << " bytes a line";
  }
}

TEST(ViewerLimits, ShowsWhatFitsOfAFileTooLargeToHold) {
  TempDir dir;
  struct Case {
    const char* name;
    ViewerLimits limits;
    std::size_t fileLines;
    std::size_t shown;
    const char* last = "abcd";
  } const cases[] = {
      {"a million lines by default", ViewerLimits{}, 1000001, 1000000},
      {"exactly the line limit is whole", ViewerLimits{1 << 20, 10}, 10, 10},
      {"the byte limit", ViewerLimits{100, 1000}, 30, 20},  // five bytes a line, its end too
      {"exactly the byte limit is whole", ViewerLimits{100, 1000}, 20, 20},
      // The line the limit strikes in ends there.
      {"the byte limit inside a line", ViewerLimits{102, 1000}, 30, 21, "ab"},
      {"the byte limit before a line end", ViewerLimits{104, 1000}, 30, 21},
      {"and with the line limit reached", ViewerLimits{102, 20}, 30, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file;
    for (std::size_t i = 0; i < c.fileLines; ++i) file += "abcd\n";
    WriteFile(dir / "Intro.txt", file);
    TextViewer viewer;
    EXPECT_EQ(viewer.Load("Intro.txt", c.limits), c.shown == c.fileLines);
    EXPECT_EQ(viewer.LineCount(), c.shown);
    EXPECT_EQ(viewer.Line(c.shown - 1), c.last);
  }
}

// The line in progress when the byte limit strikes ends there, however it
// began: a file of one long line still shows its first 255 characters.
TEST(ViewerLimits, TheLineTheLimitCutsEndsThere) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string file;
    std::size_t limit;
    std::vector<std::string> lines;
  } const cases[] = {
      {"one line, longer than the limit", std::string(5000, 'x'), 4000, {std::string(255, 'x')}},
      {"one short line", "Welcome to the net", 7, {"Welcome"}},
      {"the last of several", "abcd\r\nefghij", 9, {"abcd", "efg"}},
      {"a line that starts at the limit", "abcd\nefgh", 5, {"abcd"}},
      // A character cut at the limit is none in a UTF-8 file.
      {"utf-8 cut inside a character", "\xC3\xBC\nx\xC3\xBC", 5, {"\x81", "x"}},
      {"utf-8 cut after a character", "\xC3\xBC\nx\xC3\xBCy", 6, {"\x81", "x\x81"}},
      // In code page 437 every byte is a character.
      {"code page 437", "\x81\nx\xC4\xC4", 4, {"\x81", "x\xC4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / "Intro.txt", c.file);
    TextViewer viewer;
    EXPECT_FALSE(viewer.Load("Intro.txt", ViewerLimits{c.limit, 1000}));
    std::vector<std::string> got;
    for (std::size_t i = 0; i < viewer.LineCount(); ++i) got.emplace_back(viewer.Line(i));
    EXPECT_EQ(got, c.lines);
  }
}

// What a limit counts is every byte read: a line too long to hold is skipped
// only as far as the limit, however long it goes on.
TEST(ViewerLimits, EndlessLinesAreReadOnlyToTheLimit) {
  const ViewerLimits limits{1 << 20, 1000000};
  struct Case {
    const char* name;
    std::size_t lineLength;  // from the second line on, and its line end
    std::size_t shown;       // the last one ended by the limit
  } const cases[] = {
      {"a line that never ends", 0, 2},
      {"lines of 4000 characters", 4000, 1 + ((1 << 20) - 9) / 4001 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string first = "Welcome\r\n";
    std::uint64_t delivered = 0;
    int reads = 0;
    TextViewer viewer;
    bool whole = viewer.LoadFrom([&](char* into, std::size_t size) -> long {
      if (++reads > 1000) return 0;  // a reader that is never stopped ends the test
      std::size_t n = std::min<std::size_t>(size, 4096);
      for (std::size_t i = 0; i < n; ++i, ++delivered) {
        std::uint64_t at = delivered - first.size();
        into[i] = delivered < first.size() ? first[delivered]
                  : c.lineLength > 0 && at % (c.lineLength + 1) == c.lineLength ? '\n' : 'x';
      }
      return static_cast<long>(n);
    }, limits);
    EXPECT_FALSE(whole);
    EXPECT_LE(delivered, limits.bytes + 64 * 1024);
    ASSERT_EQ(viewer.LineCount(), c.shown);
    EXPECT_EQ(viewer.Line(0), "Welcome");
    EXPECT_EQ(viewer.Line(c.shown - 1), std::string(255, 'x'));
  }
}

}  // namespace
}  // namespace nodapex
