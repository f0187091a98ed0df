#include "screen/pick_list.h"

#include <gtest/gtest.h>

#include "entry/list_table.h"
#include "screen_fixture.h"

#include <vector>

#include "screen/screen.h"
#include "scripted_terminal.h"

namespace nodapex {
namespace {

// The modem table's texts: 18 entries, the longest 63 characters (entry 16).
const std::vector<Text> kModems = {
    "2400 Baud", "2400 MNP ", "9600 Half Duplex v32", "9600 Full Duplex v32", "9600 v32/v42",
    "Hayes V9600 ", "USR Courier HST [Older]", "USR Courier HST [Newer] - HST, ( v42b & MNP Implied )",
    "USR Courier Dual Standard HST,v32,v42b (9600 v32/14.4 HST)",
    "USR Courier Dual Standard HST,v32b,v42b (14.4)", "USR Courier Dual Standard HST,v32b,v42b (16.8)",
    "USR Courier Dual Standard HST,v32b,v42b,V34 (28.8 V.Anything)", "Micron AX/96xx",
    "Packet Ensemble Protocol (PEP) ", "Compucom Speedmodem",
    "Generic 14400 v32b/v42b (this covers BOCA's,TwinComms,ETC,ETC) ",
    "Generic 28.8 v32b/v42b/v34 (this covers BOCA's,BEC's,ETC,ETC) ", "Zyxel 14400 V32b/V42b "};

// With the program's settings the modem list's box spans columns 7 to 73 and
// rows 6 to 23; entries start in column 9 of rows 7 to 22.
constexpr int kLeft = 7, kRight = 73, kTop = 6, kBottom = 23, kTextCol = 9;

class PickListTest : public testing::ScreenFixture {
 protected:
  void Prepare() override {
    FillArea(1, 5, 80, 25, 7, 0, '\xB1');
  }
  // As the modem and mailer lists set them.
  void ProgramSettings() { SetListSettings(); }
  int Pick(std::initializer_list<ScriptItem> script) {
    term.Add(script);
    return PickFromList(kModems, 80, 18);
  }
  // Runs the list until the script is used up and leaves it on the screen.
  void PickUntilDry(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) term.Add(k);
    EXPECT_THROW(PickFromList(kModems, 80, 18), ScriptExhausted);
  }
  Grid& g = TheScreen();
};

TEST_F(PickListTest, BoxAsWideAsTheLongestEntryAndColours) {
  ProgramSettings();
  PickUntilDry({});
  std::string line;
  for (int i = 0; i < 65; ++i) line += "─";
  EXPECT_EQ(g.Row(kTop, kLeft, kRight), "┌" + line + "┐");
  EXPECT_EQ(g.Row(kBottom, kLeft, kLeft), "└");
  EXPECT_EQ(g.Row(kTop + 1, kLeft, kRight), "│ 2400 Baud" + std::string(55, ' ') + "│");
  EXPECT_EQ(g.Row(kTop + 16, kTextCol, kRight - 2), std::string(kModems[15].str()));
  EXPECT_EQ(g.Row(kTop + 16, kRight, kRight), "▼");  // two more entries below
  EXPECT_EQ(g.At(kLeft - 1, kTop).ch, 177);         // no shadow
  for (int c = kLeft + 1; c < kRight; ++c) ASSERT_EQ(g.At(c, kTop + 1).attr, Attr(15, 4)) << c;
  EXPECT_EQ(g.At(kTextCol, kTop + 2).attr, Attr(7, 1));  // hot-letter colour 7: no letter stands out
  EXPECT_EQ(g.At(kLeft, kTop).attr, Attr(7, 1));

  Fresh();  // the default settings
  term.SetMonochrome(true);
  term.Add(Key::Down);
  EXPECT_THROW(PickFromList({"Alpha", "  Bravo", "Charlie"}, 80, 3), ScriptExhausted);
  // Default settings: box from row 7, the first letter in white.
  EXPECT_EQ(g.Row(8, 35, 45), "│ Alpha   │");
  EXPECT_EQ(g.At(37, 8).attr, Attr(15, 0));
  EXPECT_EQ(g.At(38, 8).attr, Attr(7, 0));
  EXPECT_EQ(g.At(36, 9).attr, Attr(0, 7));  // "  Bravo" highlighted, its "B" too
  EXPECT_EQ(g.At(39, 9).attr, Attr(0, 7));
  EXPECT_EQ(g.At(37, 10).attr, Attr(15, 0));
}

TEST_F(PickListTest, MovingDownFromTheLastRowShownScrolls) {
  ProgramSettings();
  PickUntilDry(std::vector<KeyCode>(16, Key::Down));
  // Entry 17 is on the last row, highlighted; entry 1 has gone up.
  EXPECT_EQ(g.Row(kTop + 1, kTextCol, kTextCol + 8), "2400 MNP ");
  EXPECT_EQ(g.Row(kTop + 16, kTextCol, kRight - 3), std::string(kModems[16].str()));
  EXPECT_EQ(g.At(kTextCol, kTop + 16).attr, Attr(15, 4));
  EXPECT_EQ(g.Row(kTop + 1, kRight, kRight), "▲");
  EXPECT_EQ(g.Row(kTop + 16, kRight, kRight), "▼");

  Fresh();
  ProgramSettings();
  PickUntilDry({Key::End});
  EXPECT_EQ(g.Row(kTop + 1, kTextCol, kTextCol + 19), "9600 Half Duplex v32");
  EXPECT_EQ(g.Row(kTop + 16, kTextCol, kTextCol + 21), "Zyxel 14400 V32b/V42b ");
  EXPECT_EQ(g.Row(kTop + 16, kRight, kRight), "│");
  // Up to the first row shown and one more brings entry 2 back on top.
  Fresh();
  ProgramSettings();
  std::vector<KeyCode> keys(17, Key::Up);
  keys[0] = Key::End;
  PickUntilDry(keys);
  EXPECT_EQ(g.Row(kTop + 1, kTextCol, kTextCol + 8), "2400 MNP ");
  EXPECT_EQ(g.At(kTextCol, kTop + 1).attr, Attr(15, 4));
}

TEST_F(PickListTest, KeysMoveAndEnterReturnsTheEntryFromOne) {
  ProgramSettings();
  struct Case { std::vector<KeyCode> keys; int entry; };
  const std::vector<Case> cases = {
      {{}, 1},
      {{Key::Up}, 1},
      {{Key::Down, Key::Down}, 3},
      {{Key::End}, 18},
      {{Key::End, Key::Down}, 18},
      {{Key::End, Key::Home}, 1},
      {{Key::PgDn}, 17},
      {{Key::PgDn, Key::PgDn}, 18},
      {{Key::End, Key::PgUp}, 2},
      {{'u'}, 7},                    // next entry starting with "U"
      {{'U', 'u', 'U'}, 9},
      {{'z'}, 18},
      {{'2'}, 2},                    // after entry 1, the next "2" is entry 2
      {{'2', '2'}, 1},               // round past the end
      {{'q'}, 1},                    // no entry: stays
      {{Key::Space}, 1},             // no marks in the program's lists
      {{Key::Down, Key::CtrlA, Key::CtrlE, Key::CtrlU, Key::CtrlK, Key::CtrlW}, 2},  // prompts' line keys
  };
  for (const Case& c : cases) {
    Fresh();
    ProgramSettings();
    for (KeyCode k : c.keys) term.Add(k);
    EXPECT_EQ(Pick({Key::Enter}), c.entry) << "case ending in entry " << c.entry;
    EXPECT_EQ(OpenBoxes(), 0);
  }
}

TEST_F(PickListTest, LettersFindTheFirstNonBlankCaseBlind) {
  term.Add({'b', 'C', 'a', Key::Enter});
  EXPECT_EQ(PickFromList({"alpha", "  Bravo", " charlie"}, 80, 3), 1);
  term.Add({'c', Key::Enter});
  EXPECT_EQ(PickFromList({"alpha", "  Bravo", " charlie"}, 80, 3), 3);
}

TEST_F(PickListTest, MouseClickChoosesAndWheelScrolls) {
  ProgramSettings();
  // A click on entry 5's row anywhere inside the frame; clicks on the frame or outside do nothing.
  EXPECT_EQ(Pick({Click(kLeft, kTop + 3), Click(40, kTop), Click(2, 10), Click(kRight - 1, kTop + 5)}), 5);
  // With ten rows shown the wheel moves the entries up three rows: a click on
  // the first row shown then picks entry 4.
  PickListSettings().rowsShown = 10;
  EXPECT_EQ(Pick({Click(40, 10, MouseEvent::WheelDown), Click(40, kTop + 1)}), 4);
  EXPECT_EQ(Pick({Click(40, 10, MouseEvent::WheelDown), Click(40, 10, MouseEvent::WheelUp),
                  Click(40, kTop + 1)}), 1);
  // The highlight stays among the entries shown.
  EXPECT_EQ(Pick({Click(40, 10, MouseEvent::WheelDown), Key::Enter}), 4);
  // No further than the last entry on the last row.
  EXPECT_EQ(Pick({Click(40, 10, MouseEvent::WheelDown), Click(40, 10, MouseEvent::WheelDown),
                  Click(40, 10, MouseEvent::WheelDown), Click(40, kTop + 1)}), 9);
}

int hookCalls = 0;
KeyCode lastHooked = 0;
void CountingHook(KeyCode& key) {
  ++hookCalls;
  lastHooked = key;
}

TEST_F(PickListTest, EscapeEndsOnlyWhenAllowedButAlwaysReachesTheHook) {
  SetKeyHook(CountingHook);
  hookCalls = 0;
  PickListSettings().escapeEnds = false;
  EXPECT_EQ(Pick({Key::Down, Key::Esc, Key::Down, Key::Enter}), 3);
  EXPECT_EQ(hookCalls, 4);
  PickListSettings().escapeEnds = true;
  EXPECT_EQ(Pick({Key::Down, Key::Esc}), 0);
  EXPECT_EQ(lastHooked, Key::Esc);
  EXPECT_EQ(OpenBoxes(), 0);
}

TEST_F(PickListTest, SettingsStayBetweenCallsAndSpaceMarks) {
  PickListSettings().rowsShown = 4;
  PickListSettings().topRow = 10;
  // Space marks and moves down; a second Space on an entry unmarks it.
  EXPECT_EQ(Pick({Key::Space, Key::Space, Key::Up, Key::Space, Key::Space, Key::Enter}), 4);
  EXPECT_TRUE(PickListMarked(1));
  EXPECT_FALSE(PickListMarked(2));
  EXPECT_TRUE(PickListMarked(3));
  EXPECT_FALSE(PickListMarked(4));
  EXPECT_FALSE(PickListMarked(0));
  EXPECT_FALSE(PickListMarked(19));

  // The next list keeps the four rows shown at row 10, and starts with no marks.
  PickUntilDry({Key::Space});
  EXPECT_EQ(g.Row(10, kLeft, kLeft), "┌");
  EXPECT_EQ(g.Row(15, kLeft, kLeft), "└");
  EXPECT_EQ(g.Row(11, kLeft, kTextCol + 8), "│√2400 Baud");
  EXPECT_EQ(g.At(kTextCol - 1, 12).attr, Attr(15, 4));
  EXPECT_EQ(g.Row(13, kLeft + 1, kLeft + 1), " ");  // entry 3, marked in the last list
}

TEST_F(PickListTest, ScreenUnderTheListComesBack) {
  ProgramSettings();
  WriteAt(20, 12, 14, 1, "under the list");
  GotoXY(5, 5);
  Grid before = g;
  EXPECT_EQ(Pick({Key::PgDn, Key::Enter}), 17);
  EXPECT_EQ(g, before);
}

}  // namespace
}  // namespace nodapex
