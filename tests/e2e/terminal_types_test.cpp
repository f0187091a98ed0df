// The program under each terminal type of the harness: the screen's glyphs
// and colours as each can show them, and, after every kind of change, the
// same screen as when it is drawn afresh.

#include <signal.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

// The harness's terminal types, and some whose descriptions differ from
// theirs where the painter must not be caught out: a reset that leaves the
// line-drawing set on (st's, the X11R6 xterm's), a terminal that wraps at
// once and has no way to turn the margins off (ANSI).
std::vector<TerminalType> Walked() {
  std::vector<TerminalType> types(std::begin(kTerminalTypes), std::end(kTerminalTypes));
  types.push_back({"st-256color", "C", true, false});
  types.push_back({"xterm-color", "C", true, false});
  types.push_back({"ansi", "C.UTF-8", true, true});
  return types;
}

// The terminals of 256 colours are given sixteen; the others eight.
bool SixteenColours(const TerminalType& t) { return std::string(t.term).ends_with("256color"); }

bool WaitForMenu(TerminalSession& s, const TerminalType& t) {
  // The bar on row 25 is the last part of the screen to arrive.
  return s.WaitFor([&] { return s.ScreenContains("Update your Current Nodelist Entry") &&
                                (t.colours ? s.Bg(80, 25) == 7 : s.Reverse(80, 25)); },
                   "the mode menu");
}

// What a cell in PC colours fg on bg looks like on the terminal.
struct Look {
  int fg, bg;
  bool bold, reverse;
};
Look Expected(const TerminalType& t, int fg, int bg) {
  if (!t.colours) return {-1, -1, fg >= 9, bg == 7 || bg >= 8};
  if (SixteenColours(t)) return {fg, bg, false, false};
  return {fg & 7, bg & 7, fg >= 8, false};  // bright foregrounds as bold
}

// A block "█" (or half block) in fg on bg: the glyph where the terminal has
// Unicode, else a blank in the block's colour.
void ExpectBlock(const TerminalSession& s, const TerminalType& t, int col, int row, int fg, int bg,
                 const char* glyph) {
  SCOPED_TRACE("block at " + std::to_string(col) + "," + std::to_string(row));
  if (t.unicode) {
    EXPECT_EQ(s.CellText(col, row), glyph);
    EXPECT_EQ(s.Fg(col, row), Expected(t, fg, bg).fg);
    EXPECT_EQ(s.Bg(col, row), Expected(t, fg, bg).bg);
  } else if (t.colours) {
    EXPECT_EQ(s.CellText(col, row), " ");
    EXPECT_EQ(s.Bg(col, row), SixteenColours(t) ? fg : fg & 7);
  } else {
    EXPECT_EQ(s.CellText(col, row), " ");
    EXPECT_EQ(s.Reverse(col, row), !Expected(t, fg, bg).reverse);
  }
}

void ExpectCell(const TerminalSession& s, const TerminalType& t, int col, int row, const char* text,
                int fg, int bg) {
  SCOPED_TRACE("cell at " + std::to_string(col) + "," + std::to_string(row));
  Look want = Expected(t, fg, bg);
  EXPECT_EQ(s.CellText(col, row), text);
  EXPECT_EQ(s.Fg(col, row), want.fg);
  EXPECT_EQ(s.Bg(col, row), want.bg);
  EXPECT_EQ(s.Reverse(col, row), want.reverse);
  if (std::string(text) != " ") {
    EXPECT_EQ(s.Bold(col, row), want.bold);
  }
}

TEST(TerminalTypesE2e, TitleFrameAndMenuInTheGlyphsAndColoursOfEach) {
  for (const TerminalType& t : Walked()) {
    SCOPED_TRACE(std::string(t.term) + " " + t.lang);
    TerminalSession s(NODAPEX_BINARY, RunOptions::On(t));
    ASSERT_TRUE(WaitForMenu(s, t));
    ExpectCell(s, t, 1, 1, "┌", 15, 1);        // the frame, from the line-drawing set
    ExpectCell(s, t, 80, 4, "┘", 15, 1);
    ExpectCell(s, t, 15, 2, "N", 14, 1);       // the title
    ExpectCell(s, t, 1, 5, "▒", 7, 0);         // the background pattern
    ExpectCell(s, t, 15, 10, "│", 7, 1);       // the menu's frame
    ExpectCell(s, t, 80, 25, " ", 0, 7);       // the prompt bar
    for (int col : {3, 76}) {
      ExpectBlock(s, t, col, 2, 2, 2, "█");    // the title's blocks
      ExpectBlock(s, t, col + 1, 2, 15, 7, "█");
      ExpectBlock(s, t, col + 2, 2, 12, 4, "█");
    }
    ExpectBlock(s, t, 15, 9, 7, 1, "▀");       // the menu's top edge
    ExpectBlock(s, t, 40, 9, 7, 1, "▀");
    ExpectBlock(s, t, 14, 10, 8, 0, "█");      // its shadow
    ExpectBlock(s, t, 30, 17, 8, 0, "█");
  }
}

// Every cell's character, colours and attributes (bold only where there is
// a character to show it), and the cursor.
std::vector<std::string> Screen(const TerminalSession& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= s.Rows(); ++r) {
    std::string row = s.Row(r) + "\n";
    for (int c = 1; c <= s.Cols(); ++c) {
      row += std::to_string(s.Fg(c, r)) + "/" + std::to_string(s.Bg(c, r));
      if (s.Reverse(c, r)) row += "r";
      if (s.Bold(c, r) && s.CellText(c, r) != " ") row += "b";
      row += " ";
    }
    rows.push_back(row);
  }
  rows.push_back(s.CursorVisible() ? "cursor at " + std::to_string(s.CursorCol()) + "," +
                                         std::to_string(s.CursorRow())
                                   : "cursor hidden");
  return rows;
}

// Wipes the terminal while the program is stopped and continues it, which
// draws everything afresh: that must be the screen the changes made.
void ExpectTheSameWhenDrawnAfresh(TerminalSession& s, const char* after) {
  SCOPED_TRACE(after);
  std::vector<std::string> changed = Screen(s);
  s.Signal(SIGSTOP);
  ASSERT_TRUE(s.WaitStopped());
  s.ShowOnTerminal("\x1b[m\x1b[2J\x1b[H");
  s.Signal(SIGCONT);
  bool same = s.WaitFor([&] { return Screen(s) == changed; }, "the screen drawn afresh", 2000);
  if (!same) {
    std::vector<std::string> fresh = Screen(s);
    for (std::size_t i = 0; i < changed.size(); ++i)
      if (fresh[i] != changed[i])
        ADD_FAILURE() << "row " << i + 1 << " after the changes:\n" << changed[i] << "\ndrawn afresh:\n"
                      << fresh[i];
  }
}

TEST(TerminalTypesE2e, ChangesReadAsTheScreenDrawnAfresh) {
  for (const TerminalType& t : Walked()) {
    SCOPED_TRACE(std::string(t.term) + " " + t.lang);
    TerminalSession s(NODAPEX_BINARY, RunOptions::On(t));
    ASSERT_TRUE(WaitForMenu(s, t));
    s.SendKey(PcKey::Down);
    ASSERT_TRUE(s.WaitFor([&] { return t.colours ? s.Bg(21, 14) == 4 : s.Reverse(21, 14); },
                          "the second topic highlighted"));
    ExpectTheSameWhenDrawnAfresh(s, "Down in the menu");

    s.SendKeys("a");  // the form replaces the menu
    ASSERT_TRUE(s.WaitForText(8, " BBS Name"));
    ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 8 && s.CursorCol() == 23; }, "the first field"));
    ExpectTheSameWhenDrawnAfresh(s, "the form");

    s.SendKeys("Some BBS\t");
    ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 9; }, "the next field"));
    ExpectTheSameWhenDrawnAfresh(s, "Tab to the next field");

    s.SendKeys("John Smith\r01/01/1960\r214-555-1234214-555-4321\rDallas\rtx75201");
    s.SendKey(PcKey::Up);
    ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 15; }, "the state field"));
    s.SendKeys("\x1b" "0");  // F10, as every terminal type can send it
    ASSERT_TRUE(s.WaitForText(25, "Please choose your modem type/model"));
    for (int i = 0; i < 16; ++i) s.SendKey(PcKey::Down);  // 16 shown: the last one scrolls
    ASSERT_TRUE(s.WaitFor([&] { return !s.ScreenContains("2400 Baud"); }, "the list scrolled"));
    ExpectTheSameWhenDrawnAfresh(s, "the modem list scrolled");

    s.SendKey(PcKey::Escape);
    ASSERT_TRUE(s.WaitForScreenText("Opps, nevermind"));
    ExpectTheSameWhenDrawnAfresh(s, "the quit confirmation over the recoloured screen");
    s.SendKeys("Y");
    EXPECT_EQ(s.WaitExit(), 0);
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_FALSE(s.AltScreen());
    for (int r = 1; r <= s.Rows(); ++r)
      EXPECT_EQ(s.Row(r).find_first_not_of(' '), std::string::npos) << s.Dump();
  }
}

}  // namespace
}  // namespace nodapex::e2e
