#include "screen/menu.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "scripted_terminal.h"

namespace nodapex {
namespace {

Menu ModeMenuLayout() {
  Menu m;
  m.heading1 = "   Please Make a Selection    ";
  m.topics = {" Apply for a New Node Number  ", " Update your Current Nodelist Entry    "};
  return m;
}

Menu QuitMenuLayout() {
  Menu m;
  m.heading1 = " Quit, Are you Sure ?   ";
  m.topics = {" YEP! I'm outta here ", " Opps, nevermind "};
  m.topicsPerRow = 2;
  return m;
}

// Six topics, two to a row: A B / C D / E F.
Menu GridMenu() {
  Menu m;
  m.heading1 = " Grid ";
  m.topics = {" Alpha ", " Bravo ", " Charlie ", " Delta ", " Echo ", " Foxtrot "};
  m.topicsPerRow = 2;
  return m;
}

class MenuTest : public testing::ScreenFixture {
 protected:
  void Prepare() override {
    FillArea(1, 1, 80, 25, 7, 0, '\xB1');
  }
  // Runs the menu with the script; returns the topic chosen.
  int Run(const Menu& m, std::initializer_list<ScriptItem> script, bool& escaped, int topic = 1) {
    term.Add(script);
    ShowMenu(m, true, topic, escaped);
    return topic;
  }
  Grid& g = TheScreen();
};

TEST_F(MenuTest, HotLetterChoosesAtOnceInEitherCase) {
  struct Case { KeyCode key; int topic; };
  for (Case c : {Case{'a', 1}, Case{'A', 1}, Case{'u', 2}, Case{'U', 2}}) {
    bool escaped = true;
    EXPECT_EQ(Run(ModeMenuLayout(), {'x', c.key}, escaped, 2), c.topic) << char(c.key);
    EXPECT_FALSE(escaped);
    EXPECT_TRUE(term.ScriptDone());
  }
  // Letters that are no topic's first capital do nothing: "p" is in "Apply".
  bool escaped;
  EXPECT_EQ(Run(ModeMenuLayout(), {'p', 'n', Key::Enter}, escaped, 2), 2);
}

TEST_F(MenuTest, KeysMoveTheHighlightAndEnterChooses) {
  struct Case { std::vector<KeyCode> keys; int topic; };
  const std::vector<Case> cases = {
      {{}, 1},
      {{Key::Right}, 2},
      {{Key::Right, Key::Right}, 1},           // round within the row
      {{Key::Left}, 2},
      {{Key::Down}, 3},
      {{Key::Down, Key::Down, Key::Down}, 1},  // round from the last row
      {{Key::Up}, 5},
      {{Key::Right, Key::Up}, 6},
      {{Key::Space, Key::Space, Key::Space}, 4},
      {{Key::End}, 6},
      {{Key::End, Key::Space}, 1},
      {{Key::End, Key::Home}, 1},
      // The line keys of the prompts move nothing here.
      {{Key::Right, Key::CtrlA, Key::CtrlE, Key::CtrlU, Key::CtrlK, Key::CtrlW}, 2},
  };
  for (const Case& c : cases) {
    Fresh();
    for (KeyCode k : c.keys) term.Add(k);
    bool escaped = true;
    EXPECT_EQ(Run(GridMenu(), {Key::Enter}, escaped), c.topic) << "case ending in topic " << c.topic;
    EXPECT_FALSE(escaped);
  }
}

// Where each key takes the highlight, from topics numbered from 0, in a menu
// of one topic per row, a full grid and one whose last row is short.
TEST(MoveInMenu, EachKeyFromEachKindOfPlace) {
  struct Case {
    int current, count, perRow;
    KeyCode key;
    int moved;
  };
  const Case cases[] = {
      // One to a row: Left and Right stay, Up and Down go round the column.
      {0, 3, 1, Key::Left, 0},   {0, 3, 1, Key::Right, 0}, {0, 3, 1, Key::Up, 2},
      {2, 3, 1, Key::Down, 0},   {1, 3, 1, Key::Down, 2},  {2, 3, 1, Key::Space, 0},
      // A B / C D / E F
      {0, 6, 2, Key::Left, 1},   {1, 6, 2, Key::Right, 0}, {2, 6, 2, Key::Right, 3},
      {0, 6, 2, Key::Up, 4},     {1, 6, 2, Key::Up, 5},    {5, 6, 2, Key::Down, 1},
      {3, 6, 2, Key::Space, 4},  {5, 6, 2, Key::Space, 0}, {3, 6, 2, Key::Home, 0},
      {2, 6, 2, Key::End, 5},
      // A B C / D E: the short row goes round on its own, and a column
      // without a topic in the last row is left out going round.
      {3, 5, 3, Key::Left, 4},   {4, 5, 3, Key::Right, 3}, {2, 5, 3, Key::Up, 2},
      {1, 5, 3, Key::Up, 4},     {4, 5, 3, Key::Down, 1},  {2, 5, 3, Key::Down, 2},
      // Keys that are no move: the menu reads them as letters or ignores them.
      {1, 6, 2, Key::Enter, -1}, {1, 6, 2, Key::Esc, -1},  {1, 6, 2, 'a', -1},
      {1, 6, 2, Key::PgDn, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoveInMenu(c.current, c.count, c.perRow, c.key), c.moved)
        << "from " << c.current << " of " << c.count << ", " << c.perRow << " a row, key "
        << c.key;
}

TEST_F(MenuTest, EscapeAndRightButtonEndWithoutChoice) {
  bool escaped = false;
  Run(QuitMenuLayout(), {Key::Esc}, escaped, 2);
  EXPECT_TRUE(escaped);
  escaped = false;
  Run(QuitMenuLayout(), {Click(1, 1, MouseEvent::Right)}, escaped, 2);
  EXPECT_TRUE(escaped);

  Menu m = QuitMenuLayout();
  m.escapeCounts = false;
  EXPECT_EQ(Run(m, {Key::Esc, Key::Enter}, escaped, 2), 2);
  EXPECT_FALSE(escaped);
  // The right button ends it even when Escape does not count.
  Run(m, {Click(1, 1, MouseEvent::Right)}, escaped, 2);
  EXPECT_TRUE(escaped);
}

TEST_F(MenuTest, LeftClickChoosesTheTopicUnderIt) {
  // The quit menu's topics sit on row 14: " YEP! I'm outta here " from column 21,
  // " Opps, nevermind " from column 44.
  bool escaped = true;
  EXPECT_EQ(Run(QuitMenuLayout(), {Click(30, 13), Click(42, 14), Click(60, 14)}, escaped), 2);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(Run(QuitMenuLayout(), {Click(21, 14)}, escaped, 2), 1);
}

TEST_F(MenuTest, SideBySideLayoutAndColours) {
  Menu m = QuitMenuLayout();
  int topic = 2;
  bool escaped;
  term.Add('o');
  ShowMenu(m, false, topic, escaped);
  EXPECT_EQ(topic, 2);
  EXPECT_EQ(g.Dump(14, 10, 66, 17),
            "▒▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
            "█│              Quit, Are you Sure ?                │\n"
            "█├──────────────────────────────────────────────────┤\n"
            "█│                                                  │\n"
            "█│      YEP! I'm outta here    Opps, nevermind      │\n"
            "█│                                                  │\n"
            "█└──────────────────────────────────────────────────┘\n"
            "███████████████████████████████████████████████████▒▒\n");
  EXPECT_EQ(g.At(15, 10).attr, Attr(7, 1));   // frame in the topic colours
  EXPECT_EQ(g.At(14, 11).attr, Attr(8, 0));   // shadow
  EXPECT_EQ(g.At(21, 14).attr, Attr(7, 1));   // topic 1
  EXPECT_EQ(g.At(22, 14).attr, Attr(15, 1));  // its hot letter "Y"
  EXPECT_EQ(g.At(23, 14).attr, Attr(7, 1));
  for (int c = 44; c <= 60; ++c) ASSERT_EQ(g.At(c, 14).attr, Attr(15, 4)) << c;  // " Opps, nevermind "
  EXPECT_EQ(g.At(61, 14).attr, Attr(7, 1));
  EXPECT_FALSE(g.cursor.visible);
  EXPECT_EQ(OpenBoxes(), 1);  // not removed
}

TEST_F(MenuTest, OneTopicPerRowLayouts) {
  struct Case { Menu menu; int topRow; std::string dump; };
  Menu offer;
  offer.heading1 = " Would you like me to send this file in a ";
  offer.heading2 = " message to your NC ?                     ";
  offer.topics = {" NO WAY DUDE ! I wanna do it.", " Yep! Go ahead I suppose you know how.  "};
  offer.topRow = 15;
  const std::vector<Case> cases = {
      {ModeMenuLayout(), 9,
       "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
       "│            Please Make a Selection              │\n"
       "├─────────────────────────────────────────────────┤\n"
       "│                                                 │\n"
       "│      Apply for a New Node Number                │\n"
       "│      Update your Current Nodelist Entry         │\n"
       "│                                                 │\n"
       "└─────────────────────────────────────────────────┘\n"},
      {offer, 15,
       "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
       "│     Would you like me to send this file in a     │\n"
       "│     message to your NC ?                         │\n"
       "├──────────────────────────────────────────────────┤\n"
       "│                                                  │\n"
       "│      NO WAY DUDE ! I wanna do it.                │\n"
       "│      Yep! Go ahead I suppose you know how.       │\n"
       "│                                                  │\n"
       "└──────────────────────────────────────────────────┘\n"},
  };
  for (const Case& c : cases) {
    Fresh();
    int width = static_cast<int>(c.dump.find('\n')) / 3;  // "▀" is three bytes of UTF-8
    int rows = static_cast<int>(std::count(c.dump.begin(), c.dump.end(), '\n'));
    int x1 = (80 - width) / 2 + 1;
    int topic = 1;
    bool escaped;
    term.Add(Key::Enter);
    ShowMenu(c.menu, false, topic, escaped);
    EXPECT_EQ(g.Dump(x1, c.topRow, x1 + width - 1, c.topRow + rows - 1), c.dump);
    // The highlight covers the whole column, the shorter topic padded.
    int topicRow = c.topRow + rows - 4;
    EXPECT_EQ(g.At(x1 + 6, topicRow).attr, Attr(15, 4));
    EXPECT_EQ(g.At(x1 + 44, topicRow).attr, Attr(15, 4));
    EXPECT_EQ(g.At(x1 + 6, topicRow + 1).attr, Attr(7, 1));
  }
}

TEST_F(MenuTest, MonochromeDefaultsAndGivenColours) {
  term.SetMonochrome(true);
  int topic = 1;
  bool escaped;
  term.Add(Key::Enter);
  ShowMenu(QuitMenuLayout(), false, topic, escaped);
  EXPECT_EQ(g.At(21, 14).attr, Attr(0, 7));   // highlighted
  EXPECT_EQ(g.At(44, 14).attr, Attr(7, 0));
  EXPECT_EQ(g.At(45, 14).attr, Attr(15, 0));  // hot "O"
  EXPECT_EQ(g.At(15, 10).attr, Attr(7, 0));

  Menu m = QuitMenuLayout();
  m.topicFg = 14, m.topicBg = 2, m.highlightFg = 1, m.highlightBg = 3, m.hotFg = 12, m.hotBg = 5;
  term.Add(Key::Enter);
  ShowMenu(m, false, topic, escaped);
  EXPECT_EQ(g.At(21, 14).attr, Attr(1, 3));
  EXPECT_EQ(g.At(44, 14).attr, Attr(14, 2));
  EXPECT_EQ(g.At(45, 14).attr, Attr(12, 5));
}

TEST_F(MenuTest, RemovedMenuGivesBackTheScreen) {
  for (auto key : {KeyCode('y'), Key::Esc}) {
    Fresh();
    WriteAt(10, 12, 14, 1, "text under the menu");
    GotoXY(12, 12);
    SetCursorShape(CursorShape::Block);
    Grid before = g;
    bool escaped;
    EXPECT_EQ(Run(QuitMenuLayout(), {key}, escaped, 2), key == 'y' ? 1 : 2);
    EXPECT_EQ(g, before);
    EXPECT_EQ(OpenBoxes(), 0);
  }
}

TEST_F(MenuTest, OutOfRangeTopicStartsOnTheFirst) {
  bool escaped;
  EXPECT_EQ(Run(GridMenu(), {Key::Enter}, escaped, 7), 1);
  EXPECT_EQ(Run(GridMenu(), {Key::Enter}, escaped, 0), 1);
}

// A hook that notes each key with the highlighted topic of the quit menu at
// that moment (1 or 2, read from the screen).
std::vector<std::pair<KeyCode, int>> seen;
void NotingHook(KeyCode& key) {
  int high = TheScreen().At(21, 14).attr == Attr(15, 4) ? 1 : TheScreen().At(44, 14).attr == Attr(15, 4) ? 2 : 0;
  seen.emplace_back(key, high);
}

TEST_F(MenuTest, HookSeesEveryKeyBeforeTheMenuActs) {
  seen.clear();
  SetKeyHook(NotingHook);
  bool escaped;
  EXPECT_EQ(Run(QuitMenuLayout(), {Key::Right, Click(1, 1), 'z', Key::Right, Key::Enter}, escaped), 1);
  // Mouse events are no keys; each key comes before the move it makes.
  const std::vector<std::pair<KeyCode, int>> expected = {
      {Key::Right, 1}, {'z', 2}, {Key::Right, 2}, {Key::Enter, 1}};
  EXPECT_EQ(seen, expected);
}

// A hook like the program's quit confirmation: on Escape it saves the screen,
// puts up a nested menu, and restores the screen when that menu returns.
bool nestedOpen = false;
int nestedTopic = 0;
Grid beforeNested;
bool nestedRestoredScreen = false;
std::vector<KeyCode> hooked;
void NestingHook(KeyCode& key) {
  hooked.push_back(key);
  if (key != Key::Esc || nestedOpen) return;
  nestedOpen = true;
  beforeNested = TheScreen();
  SaveScreen(1);
  ColourArea(1, 1, 80, 25, 4, 7);
  int topic = 2;
  bool escaped;
  ShowMenu(QuitMenuLayout(), true, topic, escaped);
  nestedTopic = escaped ? 0 : topic;
  RestoreScreen(1);
  DisposeScreen(1);
  nestedRestoredScreen = TheScreen() == beforeNested;
  nestedOpen = false;
}

TEST_F(MenuTest, HookMayOpenANestedMenu) {
  SetKeyHook(NestingHook);
  Menu outer = GridMenu();
  outer.escapeCounts = false;
  hooked.clear();
  bool escaped;
  // Escape brings the nested menu, which "O" ends; the outer menu ignores the
  // Escape and goes on where it was.
  EXPECT_EQ(Run(outer, {Key::Down, Key::Esc, 'o', Key::Right, Key::Enter}, escaped), 4);
  EXPECT_FALSE(escaped);
  EXPECT_EQ(nestedTopic, 2);
  EXPECT_TRUE(nestedRestoredScreen);
  EXPECT_EQ(hooked, (std::vector<KeyCode>{Key::Down, Key::Esc, 'o', Key::Right, Key::Enter}));

  // An Escape in the nested menu closes only it; then the outer Escape counts.
  hooked.clear();
  EXPECT_EQ(Run(GridMenu(), {Key::Esc, Key::Esc}, escaped), 1);
  EXPECT_TRUE(escaped);
  EXPECT_EQ(nestedTopic, 0);
  EXPECT_EQ(hooked, (std::vector<KeyCode>{Key::Esc, Key::Esc}));
  EXPECT_EQ(OpenBoxes(), 0);
  EXPECT_FALSE(SlotInUse(1));
}

}  // namespace
}  // namespace nodapex
