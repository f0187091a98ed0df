// How much of a file the viewer holds, and in how much memory.

#include <malloc.h>

#include <gtest/gtest.h>

#include <string>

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
  } const cases[] = {
      {"a million lines by default", ViewerLimits{}, 1000001, 1000000},
      {"exactly the line limit is whole", ViewerLimits{1 << 20, 10}, 10, 10},
      {"the byte limit", ViewerLimits{100, 1000}, 30, 25},  // four bytes a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file;
    for (std::size_t i = 0; i < c.fileLines; ++i) file += "abcd\n";
    WriteFile(dir / "Intro.txt", file);
    TextViewer viewer;
    EXPECT_EQ(viewer.Load("Intro.txt", c.limits), c.shown == c.fileLines);
    EXPECT_EQ(viewer.LineCount(), c.shown);
    EXPECT_EQ(viewer.Line(c.shown - 1), "abcd");
  }
}

}  // namespace
}  // namespace nodapex
