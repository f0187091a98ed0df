// The rules that turn the bytes a terminal sends into the program's keys and
// mouse events. Time comes from outside: the caller says how long passed
// between two feeds, so the same bytes always give the same keys.
//
//   KeyParser parser(500);
//   std::vector<TypedInput> out;
//   parser.Feed("\x1b", 0, out);    // nothing yet: the Escape may start a sequence
//   parser.Feed("d", 120, out);     // Alt+D
//   parser.Feed("\x1b", 0, out);
//   parser.Feed("", 500, out);      // Escape alone, once its delay has passed
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/keys.h"
#include "screen/terminal.h"

namespace nodapex {

// What the parser makes of the bytes typed: a key, a press of a mouse
// button, a character the program cannot take, or one of the terminal's
// answers to a request. The terminal turns it into the InputEvent the
// screens read.
struct TypedInput {
  enum class Kind : std::uint8_t {
    Key,              // `key`
    MousePress,       // `mouse`, its position as the terminal counts (from 1)
    NoSuchCharacter,  // a character that code page 437 cannot hold
    // "CSI row ; column R", the answer to a cursor position request: `report`
    // holds the row and the column (from 1). The same bytes are a key with
    // modifiers ("CSI 1;2R" is xterm's Shift-F3): `key` is that key, or none.
    PositionReport,
    // "CSI > type ; version ; more c", the answer to a request for the
    // secondary device attributes: `report` holds the three numbers (0 where
    // missing).
    DeviceAttributes,
  };
  Kind kind = Kind::Key;
  KeyCode key = Key::None;
  MouseEvent mouse;
  std::array<int, 3> report{};

  friend bool operator==(const TypedInput& a, const TypedInput& b) {
    return a.kind == b.kind && a.key == b.key && a.mouse.button == b.mouse.button &&
           a.mouse.col == b.mouse.col && a.mouse.row == b.mouse.row && a.report == b.report;
  }
};

// The Escape delay when ESCDELAY does not give one: a person typing Escape
// and then "0" or a letter takes about a quarter of a second.
constexpr int kDefaultEscapeDelayMs = 500;
// The delay ESCDELAY asks for (milliseconds, 0 to 10000), else the default.
int EscapeDelayFrom(const char* escDelay);

class KeyParser {
 public:
  // `utf8`: characters arrive as UTF-8, else as single ISO 8859-1 bytes.
  explicit KeyParser(int escapeDelayMs = kDefaultEscapeDelayMs, bool utf8 = true);

  // A sequence the terminal description names for a key; it is taken before
  // the rules below. Only sequences that begin with Escape are kept.
  void AddSequence(std::string_view bytes, KeyCode key);

  // Takes the bytes of one read, `elapsedMs` after the previous call, and
  // appends what they complete. An Escape counts alone, and the bytes behind
  // it as keys of their own, once `escapeDelayMs` has passed without the rest
  // of a sequence. Within the delay, Escape + "0" is F10, Escape + a letter is
  // Alt with the letter, and a control sequence no key is known for is
  // dropped. The terminal's answers to position and device attribute
  // requests come out as reports. An empty `bytes` only lets time pass.
  void Feed(std::string_view bytes, int elapsedMs, std::vector<TypedInput>& out);
  // How long the caller may wait for more bytes before the pending ones have
  // to be settled by a Feed, in milliseconds; -1 when nothing waits on time.
  int PendingMs() const;
  // Forgets what is pending (typed-ahead keys are being dropped).
  void Reset();

 private:
  // Where the parser stands between two bytes. Each byte moves it on by the
  // one table of transitions (Next); the bytes of a sequence are kept only to
  // be matched against the known sequences and read for their parameters.
  enum class State : std::uint8_t {
    kGround,      // between keys
    kUtf8,        // inside a UTF-8 character: continuation bytes to come
    kEscape,      // an Escape alone: a key of its own, Alt, F10 or a sequence
    kCsiEnter,    // Escape "[": a control sequence
    kCsiParam,    // Escape "[" and parameters or intermediates
    kX10Mouse,    // Escape "[M": button, column and row to come, a byte each
    kSs3Enter,    // Escape "O": a keypad or function key
    kSs3Param,    // Escape "O" and parameters (a modifier: "O5P")
    kOtherParam,  // Escape and a byte only the terminal description names, and parameters
  };
  // What a byte does, besides moving the parser to its next state.
  enum class Action : std::uint8_t {
    kBeginEscape,   // starts a sequence
    kEnter, kBackspace, kTab,
    kControl,       // Ctrl with a letter, as the BIOS gave it
    kCharacter,     // a character of one byte
    kHighByte,      // ISO 8859-1, or the lead byte of a UTF-8 character
    kContinue,      // a continuation byte of a UTF-8 character
    kHold,          // kept: the sequence goes on
    kHoldParam,     // kept as a parameter, unless the sequence grows too long
    kF10,           // Escape + "0"
    kAltLetter,     // Escape + a letter
    kEscapeAlone,   // Escape, and the byte after it taken as input of its own
    kFinish,        // the final byte of a sequence
    kMouseByte,     // one of the three bytes of the older mouse report
    kAbandon,       // a byte that stands in no sequence ends it, and counts on its own
    kAltOAbandon,   // the same after Escape "O", which was Alt+O
  };
  // The move a byte makes: the state it leads to by the rules, the state
  // when it belongs to a longer sequence the terminal description names, and
  // what it does.
  struct Step {
    State next;
    State held;
    Action action;
  };
  // A rule of the table: the step a byte from `lo` to `hi` makes in state `from`.
  struct Rule {
    State from;
    unsigned char lo, hi;
    Step step;
  };
  // The table of moves: for each state its rules, the first whose bytes hold
  // the byte taken, the last holding every byte.
  static const Rule kRules[];
  struct Sequence {
    std::string bytes;
    KeyCode key;
  };
  static Step Next(State state, unsigned char byte);
  bool InSequence() const;
  void Take(unsigned char byte, std::vector<TypedInput>& out);
  // What the terminal description names comes first: true when it took the byte.
  bool TakeKnown(std::vector<TypedInput>& out, State held);
  void Act(Action action, State was, unsigned char byte, std::vector<TypedInput>& out);
  void Lead(unsigned char byte);
  void Continue(unsigned char byte, std::vector<TypedInput>& out);
  void TakeMouseByte(std::vector<TypedInput>& out);
  // Back to ground: nothing pending.
  void Ground();
  // The pending Escape bytes after their delay ran out.
  void Settle(std::vector<TypedInput>& out);
  // Ends the pending sequence at its final byte: its key, if any, goes out.
  void Finish(State was, std::vector<TypedInput>& out);
  const Sequence* Exact(std::string_view bytes) const;
  bool Prefix(std::string_view bytes) const;  // of a longer known sequence
  void Character(char32_t u, std::vector<TypedInput>& out);

  std::vector<Sequence> sequences_;
  int delayMs_;
  bool utf8_;
  State state_ = State::kGround;
  std::string pending_;  // the sequence's bytes from its Escape
  int pendingAge_ = 0;   // ms since the Escape came
  char32_t utfChar_ = 0;
  int utfLeft_ = 0;      // continuation bytes still to come
  int utfLength_ = 0;
};

}  // namespace nodapex
