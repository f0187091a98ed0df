// Memory running out ends the program through the fatal report, with the
// terminal given back first.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

TEST(OutOfMemory, ReportedAfterTheTerminalIsRestored) {
  RunOptions options;
  options.memoryLimit = 32u << 20;
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(s.WaitForScreenText("Update your Current Nodelist Entry"));
  // An intro text of empty lines, larger than the memory the program may take.
  FILE* f = std::fopen((s.Dir() + "/Intro.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::string lines(40u << 20, '\n');
  ASSERT_EQ(std::fwrite(lines.data(), 1, lines.size(), f), lines.size());
  std::fclose(f);
  s.SendKeys("a");
  EXPECT_EQ(s.WaitExit(), 203);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.ScreenContains("Runtime error 203 at allocate memory.")) << s.Dump();
}

}  // namespace
}  // namespace nodapex::e2e
