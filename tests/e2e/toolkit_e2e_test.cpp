// The toolkit demo on a pseudo-terminal: what the grid holds must arrive on the
// terminal, and the terminal's keys must arrive as PC key codes.

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

// Waits until the demo has drawn its screen and placed the cursor, which it
// does last.
bool WaitForDemo(TerminalSession& s, int cursorCol = 40, int cursorRow = 13) {
  return s.WaitFor(
      [&] {
        return s.ScreenContains("bottom right") &&
               s.CursorCol() == cursorCol && s.CursorRow() == cursorRow;
      },
      "the demo screen with the cursor in place");
}

// The words on the screen, row after row, one blank between each two.
std::string ScreenWords(const TerminalSession& s) {
  std::string words, word;
  for (int r = 1; r <= s.Rows(); ++r)
    for (char c : s.Row(r) + " ") {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        words += (words.empty() ? "" : " ") + word;
        word.clear();
      }
    }
  return words;
}

bool ScreenBlank(const TerminalSession& s) {
  for (int r = 1; r <= s.Rows(); ++r)
    if (s.Row(r).find_first_not_of(' ') != std::string::npos) return false;
  return true;
}

TEST(ToolkitDemoE2e, ShowsTheGridAsItIsAndDecodesKeysAndMouse) {
  TerminalSession s(TOOLKIT_DEMO_BINARY);
  ASSERT_TRUE(WaitForDemo(s));
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.AltScreen());

  // Glyphs.
  EXPECT_EQ(s.CellText(1, 1), "▒");
  EXPECT_EQ(s.CellText(20, 6), "┌");
  EXPECT_EQ(s.CellText(60, 14), "┘");
  EXPECT_EQ(s.CellText(19, 7), "█");  // the shadow left of the box
  EXPECT_EQ(s.CellText(58, 15), "█");
  EXPECT_NE(s.Row(9).find(" ≡ √ ■ · "), std::string::npos) << s.Dump();
  EXPECT_EQ(s.CellText(80, 25), "t");  // the last cell of the screen is written too

  // Colours: every PC colour as foreground and as background.
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(s.Fg(2 + c, 2), c) << "foreground " << c;
    EXPECT_EQ(s.Bg(2 + c, 2), 0) << "foreground " << c;
    EXPECT_EQ(s.Bg(2 + c, 3), c) << "background " << c;
  }
  struct Colours {
    int col, row, fg, bg;
  } const colours[] = {
      {1, 1, 7, 0},    // background pattern
      {20, 6, 14, 1},  // box frame
      {19, 7, 8, 0},   // shadow
      {22, 7, 11, 1},  // "Nodapex"
      {23, 9, 15, 4},  // "≡"
      {2, 25, 0, 7},   // prompt bar
  };
  for (const Colours& c : colours) {
    EXPECT_EQ(s.Fg(c.col, c.row), c.fg) << "at " << c.col << "," << c.row;
    EXPECT_EQ(s.Bg(c.col, c.row), c.bg) << "at " << c.col << "," << c.row;
    EXPECT_FALSE(s.Bold(c.col, c.row)) << "at " << c.col << "," << c.row;
  }

  // Keys, each shown with a running count so that equal codes can be told apart.
  struct KeyCase {
    const char* name;
    std::function<void()> send;
    const char* code;
  } const keys[] = {
      {"F10", [&] { s.SendKey(PcKey::F10); }, "4400"},
      {"ESC 0", [&] { s.SendKeys("\x1b" "0"); }, "4400"},
      {"Alt-X", [&] { s.SendAlt('x'); }, "2D00"},
      {"Alt-Shift-D", [&] { s.SendAlt('D'); }, "2000"},
      {"e acute", [&] { s.SendText("é"); }, "0082"},
      {"Escape", [&] { s.SendKey(PcKey::Escape); }, "001B"},
      {"Up", [&] { s.SendKey(PcKey::Up); }, "4800"},
      {"Home", [&] { s.SendKey(PcKey::Home); }, "4700"},
      {"PgDn", [&] { s.SendKey(PcKey::PgDn); }, "5100"},
      {"Ins", [&] { s.SendKey(PcKey::Ins); }, "5200"},
      {"Del", [&] { s.SendKey(PcKey::Del); }, "5300"},
      {"Shift-Tab", [&] { s.SendKey(PcKey::ShiftTab); }, "0F00"},
      {"Backspace", [&] { s.SendKey(PcKey::Backspace); }, "0008"},
      {"Enter", [&] { s.SendKey(PcKey::Enter); }, "000D"},
      {"F1", [&] { s.SendKey(PcKey::F1); }, "3B00"},
      // Neither an unknown sequence nor a character without a code page 437
      // form makes a key: the next key shown is the letter behind them.
      {"unknown sequence", [&] { s.SendKeys("\x1b[99~a"); }, "0061"},
      {"euro sign", [&] { s.SendText("€b"); }, "0062"},
  };
  int count = 0;
  for (const KeyCase& k : keys) {
    k.send();
    std::string shown = "KEY " + std::to_string(++count) + " " + k.code;
    ASSERT_TRUE(s.WaitForText(11, shown)) << k.name;
  }

  s.Click(30, 10);
  ASSERT_TRUE(s.WaitForText(12, "MOUSE 0 30 10"));
  s.Click(31, 10, 3);
  ASSERT_TRUE(s.WaitForText(12, "MOUSE 1 31 10"));
  s.Click(32, 10, 5);
  ASSERT_TRUE(s.WaitForText(12, "MOUSE 4 32 10"));

  s.SendKeys("q");
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.AltScreen());  // the user's own screen is back
  EXPECT_TRUE(ScreenBlank(s)) << s.Dump();
}

TEST(ToolkitDemoE2e, CentresInALargerTerminalAndAsksForRoomInASmallerOne) {
  RunOptions wide;
  wide.cols = 100;
  wide.rows = 30;
  TerminalSession s(TOOLKIT_DEMO_BINARY, wide);
  // Column 1, row 1 of the grid sits at terminal column 11, row 3.
  ASSERT_TRUE(WaitForDemo(s, 50, 15));
  EXPECT_EQ(s.CellText(30, 8), "┌");
  EXPECT_EQ(s.Fg(30, 8), 14);
  EXPECT_EQ(s.Bg(30, 8), 1);
  EXPECT_EQ(s.CellText(10, 3), " ");  // outside the grid
  EXPECT_EQ(s.CellText(11, 3), "▒");
  EXPECT_EQ(s.CellText(90, 27), "t");
  EXPECT_EQ(s.Row(28).find_first_not_of(' '), std::string::npos);

  s.Click(40, 12);
  ASSERT_TRUE(s.WaitForText(14, "MOUSE 0 30 10"));
  s.Click(5, 5);  // beside the grid: no event
  s.Click(41, 12);
  ASSERT_TRUE(s.WaitForText(14, "MOUSE 0 31 10"));

  s.Resize(70, 20);
  ASSERT_TRUE(s.WaitForScreenText("Ctrl-C to leave."));
  EXPECT_EQ(ScreenWords(s),
            "Nodapex needs a terminal of 80 x 25 (80 x 24 at the least; this one is 70 x 20). "
            "Please enlarge the window, or press Ctrl-C to leave.");
  EXPECT_FALSE(s.ScreenContains("▒"));
  EXPECT_FALSE(s.CursorVisible());

  s.Resize(80, 25);
  ASSERT_TRUE(WaitForDemo(s));
  EXPECT_EQ(s.CellText(20, 6), "┌");
  EXPECT_TRUE(s.CursorVisible());
  s.SendKey(PcKey::F10);
  ASSERT_TRUE(s.WaitForText(11, "KEY 1 4400"));
  s.SendKeys("q");
  EXPECT_EQ(s.WaitExit(), 0);
}

TEST(ToolkitDemoE2e, InterruptAndTerminateGiveTheTerminalBack) {
  struct Case {
    const char* name;
    std::function<void(TerminalSession&)> send;
    int exitCode;
  } const cases[] = {
      {"Ctrl-C", [](TerminalSession& s) { s.SendKeys("\x03"); }, 128 + SIGINT},
      {"SIGTERM", [](TerminalSession& s) { s.Signal(SIGTERM); }, 128 + SIGTERM},
      {"SIGHUP", [](TerminalSession& s) { s.Signal(SIGHUP); }, 128 + SIGHUP},
  };
  for (bool blocked : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (blocked ? ", started with the signals blocked" : ""));
      RunOptions options;
      options.signalsBlocked = blocked;
      TerminalSession s(TOOLKIT_DEMO_BINARY, options);
      ASSERT_TRUE(WaitForDemo(s));
      c.send(s);
      EXPECT_EQ(s.WaitExit(), c.exitCode);
      EXPECT_TRUE(s.CursorVisible());
      EXPECT_FALSE(s.AltScreen());
    }
}

// Terminals with fewer means: eight colours (bright as bold), none (reverse
// for light backgrounds), and a locale without Unicode (line drawing and ASCII).
TEST(ToolkitDemoE2e, FallsBackOnTerminalsWithFewerColoursOrNoUnicode) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    std::function<void(TerminalSession&)> check;
  } const cases[] = {
      {"TERM=xterm",
       {{"TERM", "xterm"}},
       [](TerminalSession& s) {
         for (int c = 0; c < 16; ++c) {
           EXPECT_EQ(s.Fg(2 + c, 2), c & 7) << "foreground " << c;
           EXPECT_EQ(s.Bold(2 + c, 2), c >= 8) << "foreground " << c;
           EXPECT_EQ(s.Bg(2 + c, 3), c & 7) << "background " << c;
         }
         EXPECT_EQ(s.Fg(20, 6), 6);  // yellow is bright brown
         EXPECT_TRUE(s.Bold(20, 6));
         EXPECT_EQ(s.Bg(20, 6), 1);
       }},
      {"TERM=vt100",
       {{"TERM", "vt100"}},
       [](TerminalSession& s) {
         for (int c = 0; c < 16; ++c) {
           EXPECT_EQ(s.Fg(2 + c, 2), -1) << "foreground " << c;
           EXPECT_EQ(s.Bold(2 + c, 2), c >= 9) << "foreground " << c;
           EXPECT_EQ(s.Reverse(2 + c, 3), c == 7 || c >= 8) << "background " << c;
         }
         EXPECT_TRUE(s.Reverse(2, 25));   // prompt bar, 0 on 7
         EXPECT_FALSE(s.Reverse(23, 9));  // 15 on 4
         EXPECT_TRUE(s.Bold(23, 9));
         EXPECT_EQ(s.CellText(20, 6), "┌");
       }},
      {"LC_ALL=C",
       {{"LANG", "C"}, {"LC_ALL", "C"}},
       [](TerminalSession& s) {
         EXPECT_EQ(s.CellText(1, 1), "▒");
         EXPECT_EQ(s.CellText(20, 6), "┌");
         EXPECT_EQ(s.CellText(21, 6), "─");
         // The shadow's block, which has no line-drawing form: a blank in its colour.
         EXPECT_EQ(s.CellText(19, 7), " ");
         EXPECT_EQ(s.Bg(19, 7), 8);
         EXPECT_NE(s.Row(9).find(" = v # . "), std::string::npos) << s.Dump();
         EXPECT_EQ(s.Fg(20, 6), 14);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.env = c.env;
    TerminalSession s(TOOLKIT_DEMO_BINARY, options);
    ASSERT_TRUE(WaitForDemo(s));
    c.check(s);
    s.SendKey(PcKey::F10);
    ASSERT_TRUE(s.WaitForText(11, "KEY 1 4400"));
    s.SendKeys("q");
    EXPECT_EQ(s.WaitExit(), 0);
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_TRUE(ScreenBlank(s)) << s.Dump();
  }
}

}  // namespace
}  // namespace nodapex::e2e
