#include "screen/form.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

#include <map>
#include <string>
#include <vector>

#include "screen/prompt.h"
#include "screen/screen.h"
#include "scripted_terminal.h"

namespace nodapex {
namespace {

// Three fields in a ring, as the information form links its ten: field 1 of
// five characters on row 5, field 2 of five digits on row 6, field 3 of two
// upper-cased characters on row 7, each with a message on row 20.
Text a, b, c;
const char* const kMessages[] = {"", " = First field, the longest message = ", " = Digits = ",
                                 " = Two letters = "};

// What the hooks saw.
std::vector<int> entries;             // targets the entry hook was called with
std::map<int, int> redirect;          // entry hook: target -> new target
std::map<int, int> redisplayFor;      // entry hook: target -> redisplay code
std::map<int, std::string> setB;      // entry hook: target -> new value of b
std::vector<Grid> atEntry;            // the screen at each entry-hook call
std::vector<KeyCode> keys;            // keys the key hook saw
std::vector<std::string> aAtKey;      // the value of a at each key
std::vector<Grid> atKey;              // the screen at each key

void EntryHook(std::uint8_t& target, std::uint8_t& redisplay) {
  entries.push_back(target);
  atEntry.push_back(TheScreen());
  if (setB.count(target)) b = Text(setB[target]);
  if (redisplayFor.count(target)) redisplay = static_cast<std::uint8_t>(redisplayFor[target]);
  if (redirect.count(target)) target = static_cast<std::uint8_t>(redirect[target]);
}

void KeyRecorder(KeyCode& key) {
  keys.push_back(key);
  aAtKey.push_back(a.str());
  atKey.push_back(TheScreen());
}

class FormTest : public testing::ScreenFixture {
 protected:
  void Prepare() override {
    FillArea(1, 1, 80, 25, 7, 0, '\xB1');
    a = "abc";
    b = "12";
    c = "TX";
    entries.clear();
    redirect.clear();
    redisplayFor.clear();
    setB.clear();
    atEntry.clear();
    keys.clear();
    aAtKey.clear();
    atKey.clear();
    SetKeyHook(KeyRecorder);
  }
  void Build(int options = kAutoAdvance, bool escapeFinishes = false) {
    Create_Tables(1);
    Create_Fields(3);
    Activate_Table(1);
    Set_Escape_Finishes(escapeFinishes);
    Set_Field_Options(options);
    Set_Field_Entry_Hook(EntryHook);
    Set_Form_Colours(15, 4, 0, 7, 14, 1);
    for (int id = 1; id <= 3; ++id) {
      int previous = id == 1 ? 3 : id - 1;
      int next = id == 3 ? 1 : id + 1;
      Add_Field(id, previous, next, previous, next, 10, 4 + id);
      Add_Message(id, 0, 20, kMessages[id]);
    }
    Add_Text_Field(1, &a, "*****");
    Add_Text_Field(2, &b, "#####");
    Add_Text_Field(3, &c, "!!");
  }

  void Run(std::initializer_list<ScriptItem> script, int start = 1) {
    term.Add(script);
    Run_Form(start);
    EXPECT_TRUE(term.ScriptDone()) << term.Remaining() << " keys left";
  }

  Grid& g = TheScreen();
};

TEST_F(FormTest, ShowsFieldsAndTheActiveOneWithItsMessage) {
  Build();
  Run({Key::F10});
  const Grid& s = atKey.at(0);  // the screen as the first key arrived
  EXPECT_EQ(s.Row(5, 9, 15), "▒abc··▒");
  EXPECT_EQ(s.Row(6, 9, 15), "▒12···▒");
  EXPECT_EQ(s.Row(7, 9, 12), "▒TX▒");
  for (int col = 10; col <= 14; ++col) EXPECT_EQ(s.At(col, 5).attr, Attr(15, 4)) << col;
  EXPECT_EQ(s.At(10, 6).attr, Attr(0, 7));
  EXPECT_EQ(s.At(14, 6).attr, Attr(0, 7));
  EXPECT_EQ(s.At(11, 7).attr, Attr(0, 7));
  // The message centred: (80 - 38) div 2 = 21.
  EXPECT_EQ(s.Row(20, 20, 59), "▒ = First field, the longest message = ▒");
  EXPECT_EQ(s.At(21, 20).attr, Attr(14, 1));
  EXPECT_EQ(s.cursor.col, 13);  // after the text
  EXPECT_EQ(s.cursor.row, 5);
  EXPECT_TRUE(s.cursor.visible);
  EXPECT_EQ(entries, std::vector<int>{1});  // the start field's entry runs the hook
}

TEST_F(FormTest, NeighbourKeys) {
  struct Case {
    const char* name;
    KeyCode key;
    int field;
  };
  const Case cases[] = {{"Enter", Key::Enter, 2}, {"Tab", Key::Tab, 2}, {"Down", Key::Down, 2},
                        {"Up", Key::Up, 3}, {"Shift-Tab", Key::ShiftTab, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fresh();
    Build();
    Run({k.key, Key::F10});
    EXPECT_EQ(entries, (std::vector<int>{1, k.field}));
    EXPECT_EQ(g.cursor.row, 4 + k.field);
  }
}

TEST_F(FormTest, MovingStoresRedrawsAndRestoresBeforeTheHook) {
  Build();
  Run({Key::End, 'd', Key::Down, Key::F10});
  EXPECT_EQ(a, Text("abcd"));
  // What the hook saw on the way into field 2: field 1 stored and shown as
  // not edited, its message gone, field 2 not yet active.
  const Grid& s = atEntry.at(1);
  EXPECT_EQ(s.Row(5, 10, 14), "abcd·");
  EXPECT_EQ(s.At(10, 5).attr, Attr(0, 7));
  EXPECT_EQ(s.Row(20, 1, 80), std::string(g.Row(25, 1, 80)));  // the background again
  EXPECT_EQ(s.At(21, 20).attr, Attr(7, 0));
  EXPECT_EQ(s.At(10, 6).attr, Attr(0, 7));
  // Then field 2 active with its own message, the rest of row 20 as it was.
  const Grid& after = atKey.at(3);
  EXPECT_EQ(after.At(10, 6).attr, Attr(15, 4));
  EXPECT_EQ(after.Row(20, 28, 45), "▒▒▒▒▒▒ = Digits = ");  // from (80 - 12) div 2
  EXPECT_EQ(after.At(33, 20).attr, Attr(7, 0));
  EXPECT_EQ(after.At(34, 20).attr, Attr(14, 1));
  EXPECT_EQ(after.cursor.col, 12);
  EXPECT_EQ(after.cursor.row, 6);
  // F10 leaves the form with field 2 stored and its message taken down.
  EXPECT_EQ(g.Row(20, 1, 80), std::string(g.Row(25, 1, 80)));
  EXPECT_EQ(g.At(10, 6).attr, Attr(0, 7));
}

TEST_F(FormTest, EntryHookRedirectsUntilTheTargetStays) {
  struct Case {
    const char* name;
    std::map<int, int> redirect;
    KeyCode key;
    std::vector<int> calls;
    int field;
  };
  const Case cases[] = {
      {"one redirection", {{3, 2}}, Key::Up, {1, 3, 2}, 2},
      {"a chain back to the field left", {{3, 2}, {2, 1}}, Key::Up, {1, 3, 2, 1}, 1},
      {"the start field redirected", {{1, 3}}, Key::Home, {1, 3}, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fresh();
    redirect = k.redirect;
    Build();
    Run({k.key, Key::F10});
    EXPECT_EQ(entries, k.calls);
    EXPECT_EQ(g.cursor.row, 4 + k.field);
  }
}

TEST_F(FormTest, EmptyFieldCannotBeLeft) {
  a = "";
  Build();
  Run({Key::Enter, Key::Down, Key::Tab, Key::F10, 'x', Key::F10});
  EXPECT_EQ(term.Bells(), 4);
  EXPECT_EQ(entries, std::vector<int>{1});
  EXPECT_EQ(atKey.at(4).cursor.row, 5);  // still in field 1 when 'x' came
  EXPECT_EQ(a, Text("x"));
}

TEST_F(FormTest, AutoAdvanceOnTheLastPosition) {
  struct Case {
    const char* name;
    int options;
    std::vector<ScriptItem> keys;
    std::string state;
    std::vector<int> calls;
    int bells;
  };
  const Case cases[] = {
      {"filling the field moves on", kAutoAdvance, {'t', 'x'}, "TX", {3, 1}, 0},
      {"without the option it stays", 0, {'t', 'x', 'y'}, "TX", {3}, 1},
      {"not in overwrite mode", kAutoAdvance, {Key::Ins, 't', 'x', 'y'}, "TX", {3}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fresh();
    entries.clear();
    c = "";
    Build(k.options);
    for (const ScriptItem& key : k.keys) term.Add(key);
    term.Add(Key::F10);
    Run_Form(3);
    EXPECT_TRUE(term.ScriptDone());
    EXPECT_EQ(c, Text(k.state));
    EXPECT_EQ(entries, k.calls);
    EXPECT_EQ(term.Bells(), k.bells);
  }
}

TEST_F(FormTest, PicturesFilterAndUpperCase) {
  struct Case {
    int field;
    std::string typed, result;
    int bells;
  };
  const Case cases[] = {
      {2, "1a-Z.", "1-.", 2},   // "#" refuses letters other than E
      {2, "9Ee0", "9Ee0", 0},   // and takes digits, "-", ".", "E", "e"
      {3, "t\x84", "T\x8E", 0}, // "!" upper-cases, code page 437 letters too
      {1, "xY z", "xY z", 0},   // "*" takes anything printable
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    Fresh();
    a = b = c = "";
    Build(0);
    term.Type(k.typed);
    term.Add(Key::F10);
    Run_Form(k.field);
    Text* v[] = {nullptr, &a, &b, &c};
    EXPECT_EQ(*v[k.field], Text(k.result));
    EXPECT_EQ(term.Bells(), k.bells);
  }
}

// A phone-like field that also takes one word, letters and all.
TEST_F(FormTest, AFieldsWordIsTakenInEitherCaseAndSpeltAsGiven) {
  struct Case {
    std::vector<ScriptItem> keys;
    const char* result;
    int bells;
  };
  auto typed = [](const std::string& text) {
    std::vector<ScriptItem> keys;
    for (char ch : text) keys.push_back(static_cast<KeyCode>(static_cast<std::uint8_t>(ch)));
    return keys;
  };
  auto join = [](std::vector<ScriptItem> a, const std::vector<ScriptItem>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {typed("-unpublished-"), "-Unpublished-", 0},
      {typed("-UNPUBLISHED-"), "-Unpublished-", 0},
      {typed("-UnpublishEd-"), "-Unpublished-", 0},  // E, which "#" takes, spelt too
      {typed("-Unpx-"), "-Unp-", 1},                 // only the word's letters, in its order
      {typed("1-U"), "1-", 1},                       // only from its start
      {typed("-E5"), "-E5", 0},                      // elsewhere the picture rules
      {typed("1-555-555-1234"), "1-555-555-1234", 0},
      // A letter put in the middle, and one of another case left by a
      // deletion: the text that begins the word is spelt as the word.
      {join(typed("-Unpublished-"), {Key::Home, Key::Right, Key::Right, Key::Del, 'N'}),
       "-Unpublished-", 0},
      {join(typed("-Unpublish1E"), {Key::Left, Key::Backspace, Key::End, 'd', '-'}),
       "-Unpublished-", 0},
  };
  for (const Case& k : cases) {
    Fresh();
    Text phone;
    Create_Tables(1);
    Create_Fields(1);
    Activate_Table(1);
    Add_Field(1, 1, 1, 1, 1, 10, 5);
    Add_Text_Field(1, &phone, Replicate(14, '#'));
    Add_Field_Word(1, "-Unpublished-");
    for (const ScriptItem& key : k.keys) term.Add(key);
    term.Add(Key::F10);
    Run_Form(1);
    EXPECT_EQ(phone, Text(k.result)) << k.result;
    EXPECT_EQ(term.Bells(), k.bells) << k.result;
    EXPECT_EQ(g.Row(5, 10, 23).rfind(k.result, 0), 0u) << "shown as stored: " << g.Row(5, 10, 23);
  }
}

TEST_F(FormTest, EditingKeys) {
  Build();
  // "abc": Home and insert, Del, End and Backspace, then Ins to overwrite.
  Run({Key::Home, 'X', Key::Del, Key::End, Key::Backspace, Key::Ins, Key::Home, 'Y', Key::Right,
       Key::Left, Key::F10});
  EXPECT_EQ(a, Text("Yb"));
}

// The shell's line keys in a field, each against the run of specified keys it
// stands for: the same text stored, the same screen, the same tones.
TEST_F(FormTest, LineKeysActAsTheirRunOfKeys) {
  struct Case {
    const char* name;
    std::vector<ScriptItem> keys, asKeys;
    std::string result;
  };
  // Field 1 holds "ab cd", full; the form types in insert mode.
  const Case cases[] = {
      {"Ctrl-A is Home", {Key::Del, Key::CtrlA, Key::Del}, {Key::Del, Key::Home, Key::Del}, "b cd"},
      {"Ctrl-E is End", {Key::Home, Key::Backspace, Key::CtrlE, Key::Backspace},
       {Key::Home, Key::Backspace, Key::End, Key::Backspace}, "ab c"},
      {"Ctrl-K erases to the end", {Key::Left, Key::Left, Key::CtrlK},
       {Key::Left, Key::Left, Key::Del, Key::Del, Key::Del}, "ab"},
      {"Ctrl-W erases the word before", {Key::CtrlW, 'x'}, {Key::Backspace, Key::Backspace, 'x'},
       "ab x"},
      {"Ctrl-U then typing", {Key::CtrlU, 'z'},
       {Key::End, Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace, 'z'},
       "z"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    struct Seen {
      Text a;
      std::string row;
      int bells;
    };
    auto run = [&](const std::vector<ScriptItem>& keys) {
      Fresh();
      a = "ab cd";
      Build();
      for (const ScriptItem& key : keys) term.Add(key);
      term.Add(Key::F10);
      Run_Form(1);
      EXPECT_TRUE(term.ScriptDone());
      return Seen{a, g.Row(5, 9, 15), term.Bells()};
    };
    Seen line = run(k.keys), plain = run(k.asKeys);
    EXPECT_EQ(line.a, Text(k.result));
    EXPECT_EQ(plain.a, Text(k.result));
    EXPECT_EQ(line.row, plain.row);
    EXPECT_EQ(line.bells, plain.bells);
  }
}

// Ctrl-U empties the text being edited only, as Backspaces would: the
// variable keeps its value until the field is left, an emptied field cannot
// be left, and filling a field still moves on by itself.
TEST_F(FormTest, CtrlUKeepsTheFieldRules) {
  Build();
  Run({Key::CtrlU, Key::Enter, 'q', Key::Tab, Key::Tab, Key::CtrlU, 'n', 'y', Key::F10});
  EXPECT_EQ(aAtKey.at(1), "abc");            // when the Enter came
  EXPECT_EQ(atKey.at(1).Row(5, 10, 14), "·····");
  EXPECT_EQ(term.Bells(), 1);                // the Enter in the emptied field
  EXPECT_EQ(entries, (std::vector<int>{1, 2, 3, 1}));  // "NY" filled State
  EXPECT_EQ(a, Text("q"));
  EXPECT_EQ(b, Text("12"));
  EXPECT_EQ(c, Text("NY"));
}

TEST_F(FormTest, KeyHookSeesF10BeforeTheFieldIsStored) {
  Build();
  Run({'d', Key::F10});
  EXPECT_EQ(keys, (std::vector<KeyCode>{'d', Key::F10}));
  EXPECT_EQ(aAtKey.at(1), "abc");  // the F10 check reads the value stored before
  EXPECT_EQ(a, Text("abcd"));      // then the form stores the field and ends
  EXPECT_EQ(entries, std::vector<int>{1});
}

TEST_F(FormTest, AltDEmptiesFieldAndVariable) {
  Build();
  Run({Key::AltD, 'z', Key::F10});
  EXPECT_EQ(AltKey('d'), Key::AltD);
  EXPECT_EQ(aAtKey.at(1), "");  // emptied at once, not when the field is left
  EXPECT_EQ(atKey.at(1).Row(5, 10, 14), "·····");
  EXPECT_EQ(a, Text("z"));
  EXPECT_EQ(b, Text("12"));
}

TEST_F(FormTest, AltEAsksAndErasesAll) {
  struct Case {
    KeyCode answer;
    bool erased;
  };
  for (const Case& k : {Case{'y', true}, Case{'n', false}}) {
    SCOPED_TRACE(k.erased);
    Fresh();
    atKey.clear();
    a = "abc";
    b = "12";
    c = "TX";
    FillArea(1, 24, 80, 24, 7, 0, '\xB1');
    std::string row24 = g.Row(24);
    Build();
    term.Add({AltKey('e'), k.answer});
    if (k.erased) term.Add('q');
    term.Add(Key::F10);
    Run_Form(1);
    EXPECT_TRUE(term.ScriptDone());
    EXPECT_NE(atKey.at(1).Row(24).find("Erase all entries!  Are you sure? (Y/N)"), std::string::npos);
    EXPECT_EQ(g.Row(24), row24);
    EXPECT_EQ(g.At(1, 24).attr, Attr(7, 0));
    EXPECT_EQ(a, Text(k.erased ? "q" : "abc"));
    EXPECT_EQ(b, Text(k.erased ? "" : "12"));
    EXPECT_EQ(c, Text(k.erased ? "" : "TX"));
    EXPECT_EQ(g.Row(6, 10, 14), k.erased ? "·····" : "12···");
  }
}

TEST_F(FormTest, RedisplayCodes) {
  // The hook changes b on the way into field 2 and asks for a redisplay.
  setB[2] = "777";
  redisplayFor[2] = kRedisplayEnd;
  Build();
  Run({Key::Down});  // 99 ends the form: no more keys are read
  EXPECT_EQ(g.Row(6, 10, 14), "777··");
  EXPECT_EQ(g.At(10, 6).attr, Attr(0, 7));
  EXPECT_EQ(entries, (std::vector<int>{1, 2}));

  entries.clear();
  b = "12";
  setB = {{3, "555"}};
  redisplayFor = {{3, kRedisplayAll}};
  Build();
  Run({Key::Up, Key::F10});
  EXPECT_EQ(g.Row(6, 10, 14), "555··");
  EXPECT_EQ(g.cursor.row, 7);  // the form goes on in field 3

  // 1: the field just left is shown again from its variable.
  b = "12";
  setB = {{3, "777"}};
  redisplayFor = {{3, kRedisplayField}};
  Build();
  Run({Key::Down, Key::Down, Key::F10});
  EXPECT_EQ(g.Row(6, 10, 14), "777··");
  EXPECT_EQ(g.cursor.row, 7);
}

TEST_F(FormTest, Escape) {
  struct Case {
    bool finishes;
    std::vector<ScriptItem> keys;
    std::string result;
  };
  const Case cases[] = {
      {false, {'x', Key::Esc, Key::F10}, "abcx"},
      {true, {'x', Key::Esc}, "abc"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.finishes);
    Fresh();
    keys.clear();
    a = "abc";
    Build(kAutoAdvance, k.finishes);
    for (const ScriptItem& key : k.keys) term.Add(key);
    Run_Form(1);
    EXPECT_TRUE(term.ScriptDone());
    EXPECT_EQ(a, Text(k.result));
    EXPECT_EQ(keys.at(1), Key::Esc);  // the key hook had it first either way
    EXPECT_EQ(term.Bells(), 0);
  }
}

TEST_F(FormTest, StartOutOfRangeIsFieldOne) {
  Build();
  Run({Key::F10}, 7);
  EXPECT_EQ(entries, std::vector<int>{1});
  EXPECT_EQ(g.cursor.row, 5);
}

TEST_F(FormTest, ANewFormReplacesTheOld) {
  Build();
  Run({Key::F10});
  // One field without hook, message or neighbours beyond itself.
  Create_Tables(1);
  Create_Fields(1);
  Activate_Table(1);
  Add_Field(1, 1, 1, 1, 1, 30, 10);
  Add_Text_Field(1, &b, "###");
  entries.clear();
  Run({Key::Enter, '3', Key::F10});
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(b, Text("123"));
}

}  // namespace
}  // namespace nodapex
