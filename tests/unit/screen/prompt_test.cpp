#include "screen/prompt.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

#include <string>
#include <vector>

#include "screen/screen.h"
#include "scripted_terminal.h"

namespace nodapex {
namespace {

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class PromptTest : public testing::ScreenFixture {
 protected:
  void Prepare() override {
    // The colours the program's screens use, so that each part shows apart.
    Prompts().promptFg = 15;
    Prompts().promptBg = 1;
    Prompts().boxFg = 11;
    Prompts().boxBg = 1;
    FillArea(1, 1, 80, 25, 7, 0, '\xB1');
  }
  Grid& g = TheScreen();
};

TEST_F(PromptTest, DefaultSettings) {
  PromptSettings d;
  EXPECT_EQ(static_cast<unsigned char>(d.padChar), 250);
  EXPECT_TRUE(d.beep);
  EXPECT_FALSE(d.insertMode);
  EXPECT_TRUE(d.escapeAllowed);
  EXPECT_FALSE(d.eraseOnFirstKey);
  EXPECT_EQ(Attr(d.inputFg, d.inputBg), Attr(0, 7));
  EXPECT_EQ(Attr(d.promptFg, d.promptBg), Attr(15, 0));
  EXPECT_EQ(Attr(d.boxFg, d.boxBg), Attr(15, 0));
}

TEST_F(PromptTest, PromptLeftOfFieldCellForCell) {
  Text number = "1:4";
  term.Add(Key::Enter);
  PromptString(8, 14, 31, " Enter Your CURRENT Node Number ", 1, number);
  // Box 8..72, prompt from 9, field 41..71: "1:4" and 28 pad positions.
  EXPECT_EQ(g.Dump(7, 13, 73, 15),
            "▒┌" + Times(63, "─") + "┐▒\n" +
            "▒│ Enter Your CURRENT Node Number 1:4" + Times(28, "·") + "│▒\n" +
            "▒└" + Times(63, "─") + "┘▒\n");
  EXPECT_EQ(g.At(8, 13).attr, Attr(11, 1));
  EXPECT_EQ(g.At(72, 14).attr, Attr(11, 1));
  EXPECT_EQ(g.At(9, 14).attr, Attr(15, 1));
  EXPECT_EQ(g.At(40, 14).attr, Attr(15, 1));
  EXPECT_EQ(g.At(41, 14).attr, Attr(0, 7));
  EXPECT_EQ(g.At(71, 14).attr, Attr(0, 7));
  EXPECT_EQ(g.At(7, 14).attr, Attr(7, 0));
  EXPECT_EQ(g.cursor.col, 44);  // after the text
  EXPECT_EQ(g.cursor.row, 14);
  EXPECT_TRUE(g.cursor.visible);
  EXPECT_EQ(OpenBoxes(), 0);  // a frame, not a box to take down
}

TEST_F(PromptTest, PromptInTopLineCellForCell) {
  Text base = "C:";
  term.Add(Key::Enter);
  PromptString(15, 14, 46, "^ What is your Mailer/Frontend Name and Version ", 1, base);
  // Box 15..62; the prompt without "^" from column 16 of row 13, its 47
  // characters reaching over the corner; field 16..61.
  EXPECT_EQ(g.Dump(14, 13, 63, 15),
            "▒┌ What is your Mailer/Frontend Name and Version ▒\n"
            "▒│C:" + Times(44, "·") + "│▒\n" +
            "▒└" + Times(46, "─") + "┘▒\n");
  EXPECT_EQ(g.At(16, 13).attr, Attr(15, 1));
  EXPECT_EQ(g.At(15, 13).attr, Attr(11, 1));
  EXPECT_EQ(g.At(16, 14).attr, Attr(0, 7));
  EXPECT_EQ(g.At(61, 14).attr, Attr(0, 7));
  EXPECT_EQ(g.cursor.col, 18);
}

TEST_F(PromptTest, PlacementTable) {
  struct Case {
    int column, width;
    std::string prompt;
    int boxLeft, boxRight, labelCol, labelRow, fieldLeft;
  };
  const Case cases[] = {
      {1, 40, " What Mail Tosser are you using ", 1, 74, 2, 14, 34},
      {7, 35, "Please enter your NetWork name ", 7, 74, 8, 14, 39},
      {1, 78, "^" + std::string(78, '-'), 1, 80, 2, 13, 2},
      {15, 48, "_ Bottom ", 15, 64, 16, 15, 16},
      {10, 60, "^ Enter path to your netmail Directory ", 10, 71, 11, 13, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    Fresh();
    Text empty;
    term.Add(Key::Enter);
    PromptString(c.column, 14, c.width, Text(c.prompt), 1, empty);
    std::string label = c.prompt[0] == '^' || c.prompt[0] == '_' ? c.prompt.substr(1) : c.prompt;
    EXPECT_EQ(g.Row(13, c.boxLeft, c.boxLeft), "┌");
    EXPECT_EQ(g.Row(13, c.boxRight, c.boxRight), "┐");
    EXPECT_EQ(g.Row(15, c.boxLeft, c.boxLeft), "└");
    EXPECT_EQ(g.Row(15, c.boxRight, c.boxRight), "┘");
    if (c.boxLeft > 1) {
      EXPECT_EQ(g.At(c.boxLeft - 1, 14).ch, 177);
    }
    if (c.boxRight < 80) {
      EXPECT_EQ(g.At(c.boxRight + 1, 14).ch, 177);
    }
    EXPECT_EQ(g.Row(c.labelRow, c.labelCol, c.labelCol + static_cast<int>(label.size()) - 1),
              label);
    EXPECT_EQ(g.At(c.labelCol, c.labelRow).attr, Attr(15, 1));
    int fieldRight = c.fieldLeft + c.width - 1;
    EXPECT_EQ(g.Row(14, c.fieldLeft, fieldRight), Times(c.width, "·"));
    EXPECT_EQ(g.At(c.fieldLeft, 14).attr, Attr(0, 7));
    EXPECT_EQ(g.At(fieldRight, 14).attr, Attr(0, 7));
    EXPECT_EQ(g.Row(14, fieldRight + 1, fieldRight + 1), "│");
    EXPECT_EQ(g.cursor.col, c.fieldLeft);
  }
}

TEST_F(PromptTest, WithoutBox) {
  Text t = "ab";
  term.Add({Key::Enter, Key::Enter});
  PromptString(5, 10, 4, "Name:", 0, t);
  EXPECT_EQ(g.Row(10, 4, 14), "▒Name:ab··▒");
  EXPECT_EQ(g.At(4, 9).ch, 177);  // no frame
  PromptString(5, 14, 4, "^Above", 0, t);
  EXPECT_EQ(g.Row(13, 4, 10), "▒Above▒");
  EXPECT_EQ(g.Row(14, 4, 9), "▒ab··▒");
}

TEST_F(PromptTest, EnterStoresExactlyWhatWasTyped) {
  Text t;
  term.Type("1:482/3 ");
  term.Add(Key::Enter);
  PromptString(8, 14, 31, " Enter Your CURRENT Node Number ", 1, t);
  EXPECT_EQ(t, Text("1:482/3 "));
  EXPECT_EQ(g.Row(14, 41, 49), "1:482/3 ·");
}

TEST_F(PromptTest, Escape) {
  struct Case {
    bool allowed;
    std::vector<ScriptItem> keys;
    std::string result;
    int bells;
  };
  const Case cases[] = {
      {true, {'x', Key::Esc}, "abc", 0},
      {false, {'x', Key::Esc, 'y', Key::Enter}, "abcxy", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    Fresh();
    for (const ScriptItem& k : c.keys) term.Add(k);
    Prompts().escapeAllowed = c.allowed;
    Text text = "abc";
    PromptString(1, 14, 10, "P ", 1, text);
    EXPECT_EQ(text, Text(c.result));
    EXPECT_EQ(term.Bells(), c.bells);
    EXPECT_TRUE(term.ScriptDone());
  }
}

TEST_F(PromptTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string start;
    int width;
    bool insert;
    std::vector<ScriptItem> keys;
    std::string result;
    int bells;
  };
  const Case cases[] = {
      {"overwrite at Home", "abcd", 10, false, {Key::Home, 'X'}, "Xbcd", 0},
      {"insert at Home", "abcd", 10, true, {Key::Home, 'X'}, "Xabcd", 0},
      {"Ins toggles to insert", "abcd", 10, false, {Key::Home, Key::Ins, 'X'}, "Xabcd", 0},
      {"Ins toggles to overwrite", "abcd", 10, true, {Key::Ins, Key::Home, 'X', 'Y'}, "XYcd", 0},
      {"typing at the end appends", "ab", 10, false, {'c', 'd'}, "abcd", 0},
      {"Backspace at the end", "abcd", 10, false, {Key::Backspace}, "abc", 0},
      {"Backspace at the start", "abcd", 10, false, {Key::Home, Key::Backspace}, "abcd", 0},
      {"Del under the cursor", "abcd", 10, false, {Key::Home, Key::Right, Key::Del}, "acd", 0},
      {"Del at the end", "abcd", 10, false, {Key::Del}, "abcd", 0},
      {"Left, Left, Del", "abcd", 10, false, {Key::Left, Key::Left, Key::Del}, "abd", 0},
      {"End after Home", "abcd", 10, false, {Key::Home, Key::End, 'e'}, "abcde", 0},
      {"Backspace in the middle", "abcd", 10, true, {Key::Left, Key::Backspace}, "abd", 0},
      {"full field refuses in insert", "abcd", 4, true, {'x', Key::Home, 'y'}, "abcd", 2},
      {"full field refuses past its end", "abcd", 4, false, {'x'}, "abcd", 1},
      {"full field overwrites inside", "abcd", 4, false, {Key::Home, 'x'}, "xbcd", 0},
      {"Backspace in a full field takes the last", "abcd", 4, false, {Key::Backspace}, "abc", 0},
      {"first Left in a full field moves", "abcd", 4, false, {Key::Left, 'X'}, "abXd", 0},
      {"filling up to the width", "", 3, true, {'a', 'b', 'c', 'd'}, "abc", 1},
      {"text cut to the width", "abcdefgh", 5, false, {}, "abcde", 0},
      {"other keys do nothing", "ab", 5, false, {Key::F1, Key::Up, Key::PgDn}, "ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const ScriptItem& k : c.keys) term.Add(k);
    term.Add(Key::Enter);
    Prompts().insertMode = c.insert;
    Text text(c.start);
    PromptString(1, 14, c.width, "", 1, text);
    EXPECT_EQ(text, Text(c.result));
    EXPECT_EQ(term.Bells(), c.bells);
    EXPECT_EQ(Prompts().insertMode, c.insert);  // Ins counts for one prompt only
  }
}

// The shell's line keys, each against the run of specified keys it stands
// for: the same text, the same field on the screen, the cursor in the same
// place, the same tones.
TEST_F(PromptTest, LineKeysActAsTheirRunOfKeys) {
  struct Case {
    const char* name;
    std::string start;
    int width;
    std::vector<ScriptItem> keys, asKeys;
    std::string result;
  };
  using K = std::vector<ScriptItem>;
  auto backspaces = [](int n) { return K(static_cast<std::size_t>(n), Key::Backspace); };
  auto join = [](K a, const K& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"Ctrl-A is Home", "abcd", 10, {Key::CtrlA, 'X'}, {Key::Home, 'X'}, "Xbcd"},
      {"Ctrl-E is End", "abcd", 10, {Key::Home, Key::CtrlE, 'e'}, {Key::Home, Key::End, 'e'},
       "abcde"},
      {"Ctrl-U erases the text from anywhere", "/var/spool", 12, {Key::Left, Key::Left, Key::CtrlU, 'x'},
       join(join({Key::Left, Key::Left, Key::End}, backspaces(10)), {'x'}), "x"},
      {"Ctrl-U in a full field", "abcde", 5, {Key::CtrlU}, backspaces(5), ""},
      {"Ctrl-K erases to the end", "abcdef", 10, {Key::Home, Key::Right, Key::Right, Key::CtrlK},
       {Key::Home, Key::Right, Key::Right, Key::Del, Key::Del, Key::Del, Key::Del}, "ab"},
      {"Ctrl-K at the end leaves the text", "abc", 10, {Key::CtrlK, 'd'}, {'d'}, "abcd"},
      {"Ctrl-W takes the blanks, then the word", "ab cd  ", 10, {Key::CtrlW}, backspaces(4),
       "ab "},
      {"Ctrl-W inside a word takes what lies before the cursor", "abc def", 10,
       {Key::Left, Key::CtrlW}, {Key::Left, Key::Backspace, Key::Backspace}, "abc f"},
      {"Ctrl-W twice", "one two three", 20, {Key::CtrlW, Key::CtrlW}, backspaces(9), "one "},
      {"Ctrl-W at the start leaves the text", "abc", 10, {Key::Home, Key::CtrlW, 'x'},
       {Key::Home, 'x'}, "xbc"},
      {"Ctrl-W in a full field takes the last word", "ab cd", 5, {Key::CtrlW}, backspaces(2),
       "ab "},
      {"Ctrl-W over blanks only", "   ", 10, {Key::CtrlW}, backspaces(3), ""},
      {"Ctrl-W keeps other characters in the word", "C:/FD/MAIL", 12, {Key::CtrlW},
       backspaces(10), ""},
      {"other control keys type nothing", "ab", 10, {KeyCode{0x02}, KeyCode{0x18}, KeyCode{0x1F}, 'c'},
       {'c'}, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Seen {
      Text text;
      std::string field;
      int cursor, bells;
    };
    auto run = [&](const K& keys) {
      Fresh();
      for (const ScriptItem& k : keys) term.Add(k);
      term.Add(Key::Enter);
      Text text(c.start);
      PromptString(1, 14, c.width, "", 1, text);
      EXPECT_TRUE(term.ScriptDone());
      return Seen{text, g.Row(14, 1, 2 + c.width), g.cursor.col, term.Bells()};
    };
    Seen line = run(c.keys), plain = run(c.asKeys);
    EXPECT_EQ(line.text, Text(c.result));
    EXPECT_EQ(plain.text, Text(c.result));
    EXPECT_EQ(line.field, plain.field);
    EXPECT_EQ(line.cursor, plain.cursor);
    EXPECT_EQ(line.bells, plain.bells);
  }
}

TEST_F(PromptTest, CursorShowsInTheField) {
  struct Case {
    std::string text;
    int width, col;
  };
  // Field from column 2: after the text, or on the last position when full.
  const Case cases[] = {{"", 5, 2}, {"ab", 5, 4}, {"abcde", 5, 6}, {"abcdefg", 5, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    HideCursor();
    term.Add(Key::Enter);
    Text text(c.text);
    PromptString(1, 14, c.width, "", 1, text);
    EXPECT_EQ(g.cursor.col, c.col);
    EXPECT_EQ(g.cursor.row, 14);
    EXPECT_TRUE(g.cursor.visible);
  }
}

TEST_F(PromptTest, EraseOnFirstKey) {
  struct Case {
    const char* name;
    std::vector<ScriptItem> keys;
    std::string result;
  };
  const Case cases[] = {
      {"a character replaces the text", {'x', 'y'}, "xy"},
      {"Enter keeps it", {}, "Nodapex"},
      {"a movement key first keeps it", {Key::Home, 'x'}, "xNodapex"},
      {"Backspace first edits it", {Key::Backspace, 'X'}, "NodapeX"},
      {"only the first character erases", {'a', Key::Home, 'b'}, "ba"},
      {"Ctrl-A first keeps it, as Home", {Key::CtrlA, 'x'}, "xNodapex"},
      {"Ctrl-W first edits it, as Backspace", {Key::CtrlW, 'X', 'y'}, "Xy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const ScriptItem& k : c.keys) term.Add(k);
    term.Add(Key::Enter);
    Prompts().eraseOnFirstKey = true;
    Prompts().insertMode = true;
    Text text = "Nodapex";
    PromptString(7, 14, 35, "Please enter your NetWork name ", 1, text);
    EXPECT_EQ(text, Text(c.result));
  }
}

std::vector<KeyCode> hookKeys;
Grid afterHook;

// Stands in for the quit confirmation: covers the screen, then gives it back.
void CoveringHook(KeyCode& key) {
  hookKeys.push_back(key);
  if (key != Key::Esc) return;
  SaveScreen(1);
  ClearArea(1, 1, 80, 25, 4, 7);
  HideCursor();
  RestoreScreen(1);
  DisposeScreen(1);
}

TEST_F(PromptTest, KeyHookSeesEveryKeyAndThePromptThenActs) {
  hookKeys.clear();
  SetKeyHook(CoveringHook);
  Text text = "abc";
  term.Add({'x', Key::Esc});
  PromptString(1, 14, 10, "P ", 1, text);
  EXPECT_EQ(hookKeys, (std::vector<KeyCode>{'x', Key::Esc}));
  EXPECT_EQ(text, Text("abc"));  // the prompt took the Escape as its own
  EXPECT_EQ(g.Row(14, 1, 15), "│P abcx······│▒");
  EXPECT_TRUE(g.cursor.visible);
}

TEST_F(PromptTest, YesNo) {
  struct Case {
    const char* name;
    bool start, escapeAllowed;
    std::vector<ScriptItem> keys;
    bool result;
    const char* shown;
    int bells;
  };
  const Case cases[] = {
      {"y sets", false, true, {'y'}, true, "Y", 0},
      {"N clears", true, true, {'N'}, false, "N", 0},
      {"Enter keeps Y", true, true, {Key::Enter}, true, "Y", 0},
      {"Enter keeps N", false, true, {Key::Enter}, false, "N", 0},
      {"other keys ring", false, true, {'x', Key::Left, 'Y'}, true, "Y", 2},
      {"Escape allowed keeps the flag", true, true, {Key::Esc}, true, "Y", 0},
      {"Escape refused", true, false, {Key::Esc, 'n'}, false, "N", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const ScriptItem& k : c.keys) term.Add(k);
    Prompts().escapeAllowed = c.escapeAllowed;
    bool flag = c.start;
    PromptYesNo(20, 14, " Use Free Form Phone Number Format ? ", 1, flag);
    EXPECT_EQ(flag, c.result);
    EXPECT_EQ(term.Bells(), c.bells);
    EXPECT_TRUE(term.ScriptDone());
    // Box 20..59, the letter at 58 between the prompt and the frame.
    EXPECT_EQ(g.Row(14, 20, 60), "│ Use Free Form Phone Number Format ? " + std::string(c.shown) + "│▒");
    EXPECT_EQ(g.At(58, 14).attr, Attr(0, 7));
    EXPECT_EQ(g.cursor.col, 58);
  }
}

}  // namespace
}  // namespace nodapex
