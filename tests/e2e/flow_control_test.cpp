// Ctrl-S must not freeze the screen: flow control is off while the program
// runs, and back on for the shell afterwards.

#include <gtest/gtest.h>

#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

TEST(FlowControl, CtrlSIsJustAKeyWhileTheProgramRuns) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_TRUE(s.WaitForScreenText("Update your Current Nodelist Entry"));
  EXPECT_TRUE(s.WaitFor([&] { return !s.FlowControl(); }, "flow control off"));
  s.SendKeys("\x13");  // Ctrl-S
  s.SendKeys("a");
  ASSERT_TRUE(s.WaitForText(8, " BBS Name"));  // the screen still changes
  s.SendKey(PcKey::Escape);
  ASSERT_TRUE(s.WaitForScreenText("Quit, Are you Sure ?"));
  s.SendKeys("Y");
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_TRUE(s.FlowControl());
}

}  // namespace
}  // namespace nodapex::e2e
