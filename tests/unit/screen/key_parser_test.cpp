#include "screen/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nodapex {
namespace {

TypedInput K(KeyCode key) {
  TypedInput p;
  p.key = key;
  return p;
}

TypedInput M(MouseEvent::Button button, int col, int row) {
  TypedInput p;
  p.kind = TypedInput::Kind::MousePress;
  p.mouse = MouseEvent{button, col, row};
  return p;
}

TypedInput Position(int row, int col, KeyCode asKey = Key::None) {
  TypedInput p;
  p.kind = TypedInput::Kind::PositionReport;
  p.key = asKey;
  p.report = {row, col, 0};
  return p;
}

TypedInput Attributes(int type, int version, int more) {
  TypedInput p;
  p.kind = TypedInput::Kind::DeviceAttributes;
  p.report = {type, version, more};
  return p;
}

TypedInput NoSuchCharacter() {
  TypedInput p;
  p.kind = TypedInput::Kind::NoSuchCharacter;
  return p;
}

std::string Show(const std::vector<TypedInput>& in) {
  std::string out;
  for (const TypedInput& p : in) {
    char buf[48];
    if (p.kind == TypedInput::Kind::MousePress)
      std::snprintf(buf, sizeof buf, "mouse %d at %d,%d ", p.mouse.button, p.mouse.col, p.mouse.row);
    else if (p.kind == TypedInput::Kind::NoSuchCharacter)
      std::snprintf(buf, sizeof buf, "no such character ");
    else if (p.kind == TypedInput::Kind::PositionReport)
      std::snprintf(buf, sizeof buf, "position %d;%d (%04X) ", p.report[0], p.report[1], p.key);
    else if (p.kind == TypedInput::Kind::DeviceAttributes)
      std::snprintf(buf, sizeof buf, "attributes %d;%d;%d ", p.report[0], p.report[1], p.report[2]);
    else
      std::snprintf(buf, sizeof buf, "%04X ", p.key);
    out += buf;
  }
  return out;
}

// One read: its bytes, and the time since the read before.
struct Read {
  std::string bytes;
  int afterMs = 0;
};

TEST(KeyParser, BytesAndTimeMakeKeys) {
  const std::string x10Left = std::string("\x1b[M") + char(32 + 0) + char(32 + 30) + char(32 + 10);
  const std::string x10Release = std::string("\x1b[M") + char(32 + 3) + char(32 + 30) + char(32 + 10);
  struct Case {
    const char* name;
    std::vector<Read> reads;
    std::vector<TypedInput> keys;
  } const cases[] = {
      {"Escape alone, once the delay has passed", {{"\x1b"}, {"", 499}, {"", 1}}, {K(Key::Esc)}},
      {"Escape alone is not yet a key within the delay", {{"\x1b"}, {"", 499}}, {}},
      {"Escape then d within the delay: Alt+D", {{"\x1b"}, {"d", 120}}, {K(Key::AltD)}},
      {"Escape then D: Alt+D too", {{"\x1b" "D"}}, {K(Key::AltD)}},
      {"Escape then d after the delay", {{"\x1b"}, {"d", 600}}, {K(Key::Esc), K('d')}},
      {"Escape then 0 at typing speed: F10", {{"\x1b"}, {"0", 250}}, {K(Key::F10)}},
      {"Escape then 0 after the delay", {{"\x1b"}, {"0", 500}}, {K(Key::Esc), K('0')}},
      {"Escape twice", {{"\x1b\x1b"}, {"", 500}}, {K(Key::Esc), K(Key::Esc)}},
      {"Escape then Enter", {{"\x1b\r"}}, {K(Key::Esc), K(Key::Enter)}},
      {"Escape then O alone: Alt+O", {{"\x1bO"}, {"", 500}}, {K(AltKey('O'))}},
      {"Escape then [ alone", {{"\x1b["}, {"", 500}}, {K(Key::Esc), K('[')}},
      {"an unknown control sequence is dropped", {{"\x1b[99~a"}}, {K('a')}},
      {"an unknown SS3 sequence is dropped", {{"\x1bOzb"}}, {K('b')}},
      {"a sequence cut short by a control character", {{"\x1b[2\r"}}, {K(Key::Enter)}},
      {"the start of a sequence whose rest never came", {{"\x1b[2"}, {"", 500}}, {}},
      {"F10, Up and Home as xterm sends them", {{"\x1b[21~\x1b[A\x1bOA\x1bOH"}},
       {K(Key::F10), K(Key::Up), K(Key::Up), K(Key::Home)}},
      {"a sequence split across reads", {{"\x1b[2"}, {"1~", 30}}, {K(Key::F10)}},
      {"Ctrl with Home and PgUp", {{"\x1b[1;5H\x1b[5;5~\x1b[7^"}},
       {K(Key::CtrlHome), K(Key::CtrlPgUp), K(Key::CtrlHome)}},
      {"Shift with a cursor key and F1", {{"\x1b[1;2A\x1b[1;2P"}}, {K(Key::Up), K(Key::F1)}},
      {"Shift-Tab and the Linux console's F1", {{"\x1b[Z\x1b[[A"}}, {K(Key::ShiftTab), K(Key::F1)}},
      {"control keys", {{"\r\n\x7f\b\t\x01"}},
       {K(Key::Enter), K(Key::Enter), K(Key::Backspace), K(Key::Backspace), K(Key::Tab), K(1)}},
      {"a UTF-8 character split across reads", {{"\xC3"}, {"\xA9", 900}}, {K(130)}},
      {"a three-byte character in three reads", {{"\xE2"}, {"\x96"}, {"\x92"}}, {K(177)}},
      {"a character code page 437 does not have", {{"\xE2\x82\xAC" "b"}}, {NoSuchCharacter(), K('b')}},
      {"a broken UTF-8 character is dropped", {{"\xC3" "a\x80"}}, {K('a')}},
      {"an overlong form is no character", {{"\xC1\x81\xE0\x81\x81z"}}, {K('z')}},
      {"mouse: left, right, the wheel", {{"\x1b[<0;30;10M\x1b[<2;1;1M\x1b[<65;5;6M\x1b[<64;7;8M"}},
       {M(MouseEvent::Left, 30, 10), M(MouseEvent::Right, 1, 1), M(MouseEvent::WheelDown, 5, 6),
        M(MouseEvent::WheelUp, 7, 8)}},
      {"mouse: a release and a drag are no clicks", {{"\x1b[<0;30;10m\x1b[<32;3;3Mx"}}, {K('x')}},
      {"mouse: the older encoding", {{x10Left + x10Release}}, {M(MouseEvent::Left, 30, 10)}},
      {"mouse: a report split across reads", {{"\x1b[<0;3"}, {"0;10M", 5}}, {M(MouseEvent::Left, 30, 10)}},
      {"the terminal's answers: a position and its device attributes",
       {{"\x1b[2;4R\x1b[>83;40900;0c\x1b[>84;0;0cx"}},
       {Position(2, 4, Key::F3), Attributes(83, 40900, 0), Attributes(84, 0, 0), K('x')}},
      {"a position report split across reads, and one that is Shift-F3",
       {{"\x1b[2"}, {"5;80R", 5}, {"\x1b[1;2R"}}, {Position(25, 80, Key::F3), Position(1, 2, Key::F3)}},
      {"device attributes with numbers missing", {{"\x1b[>1c\x1b[>c"}},
       {Attributes(1, 0, 0), Attributes(0, 0, 0)}},
      {"no position without two numbers: a key with modifiers, or nothing",
       {{"\x1b[2R\x1b[;4R\x1b[2;R\x1b[2;3;4Rz"}}, {K(Key::F3), K(Key::F3), K(Key::F3), K('z')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyParser parser(500);
    std::vector<TypedInput> got;
    for (const Read& r : c.reads) parser.Feed(r.bytes, r.afterMs, got);
    EXPECT_EQ(Show(got), Show(c.keys));
  }
}

TEST(KeyParser, SaysHowLongAnEscapeWaits) {
  KeyParser parser(500);
  std::vector<TypedInput> got;
  EXPECT_EQ(parser.PendingMs(), -1);  // nothing pending: wait as long as it takes
  parser.Feed("\x1b", 0, got);
  EXPECT_EQ(parser.PendingMs(), 500);
  parser.Feed("", 200, got);
  EXPECT_EQ(parser.PendingMs(), 300);
  parser.Feed("", 300, got);
  EXPECT_EQ(parser.PendingMs(), -1);
  EXPECT_EQ(Show(got), Show({K(Key::Esc)}));

  // With no delay at all, an Escape stands alone at the next look.
  KeyParser quick(0);
  got.clear();
  quick.Feed("\x1b", 0, got);
  EXPECT_EQ(quick.PendingMs(), 0);
  quick.Feed("", 0, got);
  quick.Feed("\x1b[A", 0, got);  // a whole sequence in one read is still one key
  EXPECT_EQ(Show(got), Show({K(Key::Esc), K(Key::Up)}));

  // Dropping typed-ahead keys drops a pending Escape too.
  got.clear();
  parser.Feed("\x1b", 0, got);
  parser.Reset();
  EXPECT_EQ(parser.PendingMs(), -1);
  parser.Feed("d", 10, got);
  EXPECT_EQ(Show(got), Show({K('d')}));
}

TEST(KeyParser, TerminalDescriptionComesFirst) {
  // A VT52 sends Escape + "A" for the up key, not for Alt+A.
  KeyParser parser(500);
  parser.AddSequence("\x1b" "A", Key::Up);
  parser.AddSequence("x", Key::F9);  // not a sequence: ignored
  std::vector<TypedInput> got;
  parser.Feed("\x1b" "A\x1b" "Bx", 0, got);
  EXPECT_EQ(Show(got), Show({K(Key::Up), K(AltKey('B')), K('x')}));
}

TEST(KeyParser, CharactersWithoutUtf8) {
  // Outside a UTF-8 locale a byte is one ISO 8859-1 character.
  KeyParser parser(500, false);
  std::vector<TypedInput> got;
  parser.Feed("\xE9\xFC", 0, got);
  EXPECT_EQ(Show(got), Show({K(130), K(129)}));
}

TEST(KeyParser, EscapeDelayFromTheEnvironment) {
  struct Case {
    const char* value;
    int ms;
  } const cases[] = {
      {nullptr, kDefaultEscapeDelayMs}, {"", kDefaultEscapeDelayMs}, {"25", 25}, {"0", 0},
      {"10000", 10000}, {"10001", kDefaultEscapeDelayMs}, {"-5", kDefaultEscapeDelayMs},
      {"fast", kDefaultEscapeDelayMs}, {"100ms", kDefaultEscapeDelayMs},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeDelayFrom(c.value), c.ms) << (c.value ? c.value : "unset");
  // A person typing Escape and then "0" takes about a quarter of a second.
  EXPECT_GE(kDefaultEscapeDelayMs, 400);
  EXPECT_LE(kDefaultEscapeDelayMs, 600);
}

}  // namespace
}  // namespace nodapex
