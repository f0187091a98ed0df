// A terminal of 80 x 24, the default of most terminal emulators: the screen
// without its first row, which holds only the top edge of the title frame.

#include <gtest/gtest.h>

#include <string>

#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

RunOptions Rows24() {
  RunOptions options;
  options.rows = 24;
  return options;
}

// Positions here are one row above those on a full screen of 25 rows: the form's first field, on
// row 8 there, has its cursor on row 7.
TEST(TerminalOf24Rows, ShowsTheScreenWithoutItsFirstRow) {
  TerminalSession s(NODAPEX_BINARY, Rows24());
  ASSERT_TRUE(s.WaitFor([&] { return s.Row(1).find("Node Number Request & Update Utility") !=
                                         std::string::npos &&
                                     s.ScreenContains("Update your Current Nodelist Entry") &&
                                     !s.CursorVisible(); },
                        "the mode menu one row up"));
  // The title frame takes rows 1 to 4 of the full screen, so its left side shows on row 1 here,
  // its bottom corner on row 4 - 1 = 3 and the background pattern below it on row 4.
  EXPECT_EQ(s.CellText(1, 1), "│");
  EXPECT_EQ(s.CellText(1, 3), "└");
  EXPECT_EQ(s.CellText(1, 4), "▒");
  EXPECT_EQ(s.Bg(80, 24), 7);  // the bar, the screen's last row
  s.SendKeys("a");
  ASSERT_TRUE(s.WaitForText(7, " BBS Name"));
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 7 && s.CursorCol() == 23; },
                        "the cursor in the first field"));
}

TEST(TerminalOf24Rows, ViewerKeepsItsTitleAndCloseIconInSight) {
  RunOptions options = Rows24();
  options.files = {{"Intro.txt", "Welcome to the net\r\n"}};
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(s.WaitForScreenText("Update your Current Nodelist Entry"));
  s.SendKeys("a");
  ASSERT_TRUE(s.WaitForText(1, "INTRO.TXT"));
  ASSERT_TRUE(s.WaitForText(2, "Welcome to the net"));
  // CellText gives a single cell, so three are joined to compare the whole icon; the click then
  // goes to the middle one.
  EXPECT_EQ(s.CellText(3, 1) + s.CellText(4, 1) + s.CellText(5, 1), "[■]") << s.Dump();
  s.Click(4, 1);  // the close icon, on the terminal's first row
  ASSERT_TRUE(s.WaitForText(7, " BBS Name"));
}

TEST(TerminalOf24Rows, MouseRowsCountFromTheScreensSecondRow) {
  TerminalSession s(TOOLKIT_DEMO_BINARY, Rows24());
  ASSERT_TRUE(s.WaitForScreenText("bottom right"));
  // Terminal row 9 is screen row 9 + 1 = 10, the row the demo reports; its message, on row 12 of
  // the screen, shows on row 11.
  s.Click(30, 9);
  ASSERT_TRUE(s.WaitForText(11, "MOUSE 0 30 10"));
  s.SendKeys("q");
  EXPECT_EQ(s.WaitExit(), 0);
}

TEST(TerminalOf24Rows, NarrowerOrLowerStillAsksForRoom) {
  // Each size is one short in a single dimension, so the two limits are tested apart.
  struct Size {
    int cols, rows;
  } const sizes[] = {{79, 24}, {80, 23}};
  for (Size size : sizes) {
    RunOptions options;
    options.cols = size.cols;
    options.rows = size.rows;
    TerminalSession s(NODAPEX_BINARY, options);
    ASSERT_TRUE(s.WaitForScreenText("Ctrl-C")) << size.cols << " x " << size.rows;
    EXPECT_TRUE(s.ScreenContains("80 x 24 at the least;"));
    s.SendKeys("\x03");
    // 128 + 2, the number of SIGINT.
    EXPECT_EQ(s.WaitExit(), 130);
  }
}

}  // namespace
}  // namespace nodapex::e2e
