// A stripped program, as the package installs it, prepared the way an NC
// prepares copies for the applicants of their net: copied into a directory of
// the NC's, "/c" run there on the copy, and the copy started again.

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "application_steps.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

TEST(StrippedProgram, APatchedCopyShowsItsSettings) {
  const std::string program = ReadFile(STRIPPED_NODAPEX_BINARY);
  ASSERT_FALSE(program.empty()) << STRIPPED_NODAPEX_BINARY;
  // The installed program, on PATH, and the NC's copy of it in a directory of
  // their own: cp /usr/bin/nodapex . then ./nodapex /c.
  TempDir root(false);
  const std::string installed = root / "bin", work = root / "work";
  ASSERT_EQ(mkdir(installed.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
  for (const std::string& dir : {installed, work}) {
    testing::WriteFile(dir + "/nodapex", program);
    ASSERT_EQ(chmod((dir + "/nodapex").c_str(), 0755), 0);
  }
  RunOptions options;
  options.workDir = work;
  options.env = {{"PATH", installed + ":/usr/bin:/bin"}};
  {
    options.args = {"/c"};
    TerminalSession s(work + "/nodapex", options);
    ASSERT_TRUE(AnswerThePrompts(s, "\r", "Metro Net", "", "600"));
    EXPECT_EQ(s.WaitExit(), 0);
    EXPECT_TRUE(s.ScreenContains("Your update has been coded into nodapex !")) << s.Dump();
  }
  // The copy took the settings; the installed program is as it was.
  EXPECT_TRUE(ReadFile(installed + "/nodapex") == program);
  const std::string copy = ReadFile(work + "/nodapex");
  ASSERT_EQ(copy.size(), program.size());
  const std::size_t at = copy.find(std::string("Nodapex Settings") + '\x09' + "Metro Net");
  ASSERT_NE(at, std::string::npos);
  // Signature, name, phone style and NC node before it: the new node number.
  EXPECT_EQ(copy.substr(at + 16 + 256 + 1 + 256, 4), "\x03" "600");

  options.args = {};
  TerminalSession s(work + "/nodapex", options);
  EXPECT_TRUE(s.WaitForText(2, "Metro Net Node Number Request & Update Utility"));
  ASSERT_TRUE(WaitForModeMenu(s));
  EXPECT_EQ(QuitTheRun(s), 0);
}

}  // namespace
}  // namespace nodapex::e2e
