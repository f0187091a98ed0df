#include "screen/key_parser.h"

#include <algorithm>
#include <cstdlib>

#include "text/cp437.h"

namespace nodapex {

namespace {

constexpr char kEsc = '\x1b';
// Longer than any key or mouse report; what grows beyond it is no sequence.
constexpr std::size_t kLongestSequence = 32;

// Sequences that terminals commonly send for these keys, taken whatever the
// terminal description says: a wrong TERM still gives F10 and the cursor keys.
struct KnownSequence {
  const char* bytes;
  KeyCode key;
};
const KnownSequence kKnown[] = {
    {"\x1b[A", Key::Up},       {"\x1b[B", Key::Down},     {"\x1b[C", Key::Right},
    {"\x1b[D", Key::Left},     {"\x1bOA", Key::Up},       {"\x1bOB", Key::Down},
    {"\x1bOC", Key::Right},    {"\x1bOD", Key::Left},     {"\x1b[H", Key::Home},
    {"\x1bOH", Key::Home},     {"\x1b[1~", Key::Home},    {"\x1b[7~", Key::Home},
    {"\x1b[F", Key::End},      {"\x1bOF", Key::End},      {"\x1b[4~", Key::End},
    {"\x1b[8~", Key::End},     {"\x1b[2~", Key::Ins},     {"\x1b[3~", Key::Del},
    {"\x1b[5~", Key::PgUp},    {"\x1b[6~", Key::PgDn},    {"\x1b[Z", Key::ShiftTab},
    {"\x1bOM", Key::Enter},
    {"\x1bOP", Key::F1},       {"\x1bOQ", Key::F2},       {"\x1bOR", Key::F3},
    {"\x1bOS", Key::F4},       {"\x1b[11~", Key::F1},     {"\x1b[12~", Key::F2},
    {"\x1b[13~", Key::F3},     {"\x1b[14~", Key::F4},     {"\x1b[15~", Key::F5},
    {"\x1b[17~", Key::F6},     {"\x1b[18~", Key::F7},     {"\x1b[19~", Key::F8},
    {"\x1b[20~", Key::F9},     {"\x1b[21~", Key::F10},
    // The Linux console's first five function keys.
    {"\x1b[[A", Key::F1},      {"\x1b[[B", Key::F2},      {"\x1b[[C", Key::F3},
    {"\x1b[[D", Key::F4},      {"\x1b[[E", Key::F5},
    // rxvt's Ctrl with the page keys.
    {"\x1b[7^", Key::CtrlHome}, {"\x1b[8^", Key::CtrlEnd}, {"\x1b[5^", Key::CtrlPgUp},
    {"\x1b[6^", Key::CtrlPgDn},
};

// The Ctrl form of a key where the program knows one.
KeyCode WithCtrl(KeyCode key) {
  switch (key) {
    case Key::Home: return Key::CtrlHome;
    case Key::End: return Key::CtrlEnd;
    case Key::PgUp: return Key::CtrlPgUp;
    case Key::PgDn: return Key::CtrlPgDn;
    default: return key;
  }
}

// The numbers of a parameter string "a;b;c"; missing ones are 0.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out(1, 0);
  for (char c : params) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& n = out.back();
      if (n < 100000) n = n * 10 + (c - '0');
    }
  }
  return out;
}

// "row;column": two numbers, each of at least one digit.
bool RowAndColumn(std::string_view params) {
  std::size_t semicolon = params.find(';');
  if (semicolon == 0 || semicolon == std::string_view::npos || semicolon + 1 == params.size()) return false;
  for (std::size_t i = 0; i < params.size(); ++i)
    if (i != semicolon && (params[i] < '0' || params[i] > '9')) return false;
  return true;
}

void AddMouse(int code, int col, int row, std::vector<TypedInput>& out) {
  // Drags and motion (32) and releases come as well; only presses count.
  if (code & 32) return;
  MouseEvent m;
  if (code & 64) {
    if ((code & 3) > 1) return;
    m.button = (code & 3) == 0 ? MouseEvent::WheelUp : MouseEvent::WheelDown;
  } else {
    static constexpr MouseEvent::Button kButtons[3] = {MouseEvent::Left, MouseEvent::Middle,
                                                       MouseEvent::Right};
    if ((code & 3) == 3) return;
    m.button = kButtons[code & 3];
  }
  if (col < 1 || row < 1) return;
  m.col = col;
  m.row = row;
  TypedInput p;
  p.kind = TypedInput::Kind::MousePress;
  p.mouse = m;
  out.push_back(p);
}

void AddKey(KeyCode key, std::vector<TypedInput>& out) {
  if (key == Key::None) return;
  TypedInput p;
  p.key = key;
  out.push_back(p);
}

}  // namespace

int EscapeDelayFrom(const char* escDelay) {
  if (escDelay == nullptr || *escDelay == '\0') return kDefaultEscapeDelayMs;
  char* end = nullptr;
  long ms = std::strtol(escDelay, &end, 10);
  if (*end != '\0' || ms < 0 || ms > 10000) return kDefaultEscapeDelayMs;
  return static_cast<int>(ms);
}

KeyParser::KeyParser(int escapeDelayMs, bool utf8) : delayMs_(std::max(0, escapeDelayMs)), utf8_(utf8) {
  for (const KnownSequence& k : kKnown) sequences_.push_back({k.bytes, k.key});
}

void KeyParser::AddSequence(std::string_view bytes, KeyCode key) {
  if (bytes.size() < 2 || bytes[0] != kEsc || bytes.size() > kLongestSequence) return;
  for (Sequence& s : sequences_)
    if (s.bytes == bytes) {
      s.key = key;
      return;
    }
  sequences_.push_back({std::string(bytes), key});
}

const KeyParser::Sequence* KeyParser::Exact(std::string_view bytes) const {
  for (const Sequence& s : sequences_)
    if (s.bytes == bytes) return &s;
  return nullptr;
}

bool KeyParser::Prefix(std::string_view bytes) const {
  for (const Sequence& s : sequences_)
    if (s.bytes.size() > bytes.size() && s.bytes.compare(0, bytes.size(), bytes) == 0) return true;
  return false;
}

bool KeyParser::InSequence() const {
  return state_ != State::kGround && state_ != State::kUtf8;
}

void KeyParser::Ground() {
  state_ = State::kGround;
  pending_.clear();
  pendingAge_ = 0;
}

void KeyParser::Reset() {
  Ground();
  utfLeft_ = 0;
}

int KeyParser::PendingMs() const {
  if (!InSequence()) return -1;
  return std::max(0, delayMs_ - pendingAge_);
}

void KeyParser::Feed(std::string_view bytes, int elapsedMs, std::vector<TypedInput>& out) {
  if (InSequence()) {
    pendingAge_ += std::max(0, elapsedMs);
    if (pendingAge_ >= delayMs_) Settle(out);
  }
  for (char c : bytes) Take(static_cast<unsigned char>(c), out);
}

// In each state: the bytes, then the state they lead to, the state they
// hold a longer known sequence in, and what they do.
const KeyParser::Rule KeyParser::kRules[] = {
    {State::kGround, 0x1B, 0x1B, {State::kEscape, State::kEscape, Action::kBeginEscape}},
    {State::kGround, '\r', '\r', {State::kGround, State::kGround, Action::kEnter}},
    {State::kGround, '\n', '\n', {State::kGround, State::kGround, Action::kEnter}},
    {State::kGround, 0x08, 0x08, {State::kGround, State::kGround, Action::kBackspace}},
    {State::kGround, 0x7F, 0x7F, {State::kGround, State::kGround, Action::kBackspace}},
    {State::kGround, '\t', '\t', {State::kGround, State::kGround, Action::kTab}},
    {State::kGround, 0x00, 0x1F, {State::kGround, State::kGround, Action::kControl}},
    {State::kGround, 0x20, 0x7E, {State::kGround, State::kGround, Action::kCharacter}},
    // A lead byte of UTF-8 moves on to kUtf8.
    {State::kGround, 0x80, 0xFF, {State::kGround, State::kGround, Action::kHighByte}},

    // The last continuation byte goes back to ground; a broken character is dropped.
    {State::kUtf8, 0x80, 0xBF, {State::kUtf8, State::kUtf8, Action::kContinue}},
    {State::kUtf8, 0x00, 0xFF, {State::kGround, State::kGround, Action::kAbandon}},

    {State::kEscape, '[', '[', {State::kCsiEnter, State::kCsiEnter, Action::kHold}},
    {State::kEscape, 'O', 'O', {State::kSs3Enter, State::kSs3Enter, Action::kHold}},
    {State::kEscape, '0', '0', {State::kGround, State::kOtherParam, Action::kF10}},
    {State::kEscape, 'A', 'Z', {State::kGround, State::kOtherParam, Action::kAltLetter}},
    {State::kEscape, 'a', 'z', {State::kGround, State::kOtherParam, Action::kAltLetter}},
    {State::kEscape, 0x00, 0xFF, {State::kGround, State::kOtherParam, Action::kEscapeAlone}},

    {State::kCsiEnter, 'M', 'M', {State::kX10Mouse, State::kX10Mouse, Action::kHold}},
    {State::kCsiEnter, 0x20, 0x3F, {State::kCsiParam, State::kCsiParam, Action::kHoldParam}},
    {State::kCsiEnter, 0x40, 0x7E, {State::kGround, State::kCsiParam, Action::kFinish}},
    {State::kCsiEnter, 0x00, 0xFF, {State::kGround, State::kCsiParam, Action::kAbandon}},

    {State::kCsiParam, 0x20, 0x3F, {State::kCsiParam, State::kCsiParam, Action::kHoldParam}},
    {State::kCsiParam, 0x40, 0x7E, {State::kGround, State::kCsiParam, Action::kFinish}},
    {State::kCsiParam, 0x00, 0xFF, {State::kGround, State::kCsiParam, Action::kAbandon}},

    {State::kX10Mouse, 0x00, 0xFF, {State::kX10Mouse, State::kX10Mouse, Action::kMouseByte}},

    // An SS3 sequence has no intermediates: its parameters are digits and ";".
    {State::kSs3Enter, 0x30, 0x3F, {State::kSs3Param, State::kSs3Param, Action::kHoldParam}},
    {State::kSs3Enter, 0x40, 0x7E, {State::kGround, State::kSs3Param, Action::kFinish}},
    {State::kSs3Enter, 0x00, 0xFF, {State::kGround, State::kSs3Param, Action::kAltOAbandon}},

    {State::kSs3Param, 0x30, 0x3F, {State::kSs3Param, State::kSs3Param, Action::kHoldParam}},
    {State::kSs3Param, 0x40, 0x7E, {State::kGround, State::kSs3Param, Action::kFinish}},
    {State::kSs3Param, 0x00, 0xFF, {State::kGround, State::kSs3Param, Action::kAbandon}},

    {State::kOtherParam, 0x30, 0x3F, {State::kOtherParam, State::kOtherParam, Action::kHoldParam}},
    {State::kOtherParam, 0x40, 0x7E, {State::kGround, State::kOtherParam, Action::kFinish}},
    {State::kOtherParam, 0x00, 0xFF, {State::kGround, State::kOtherParam, Action::kAbandon}},
};

KeyParser::Step KeyParser::Next(State state, unsigned char byte) {
  for (const Rule& rule : kRules)
    if (rule.from == state && byte >= rule.lo && byte <= rule.hi) return rule.step;
  return {State::kGround, State::kGround, Action::kAbandon};  // not reached: a state's last rule holds all
}

void KeyParser::Take(unsigned char byte, std::vector<TypedInput>& out) {
  const State was = state_;
  const Step step = Next(was, byte);
  if (InSequence()) {
    pending_ += static_cast<char>(byte);
    if (was != State::kX10Mouse && TakeKnown(out, step.held)) return;
  }
  state_ = step.next;
  Act(step.action, was, byte, out);
}

bool KeyParser::TakeKnown(std::vector<TypedInput>& out, State held) {
  const Sequence* exact = Exact(pending_);
  bool longer = Prefix(pending_);
  if (exact && !longer) {
    Ground();
    AddKey(exact->key, out);
    return true;
  }
  if (longer) state_ = held;
  return longer;
}

void KeyParser::Act(Action action, State was, unsigned char byte, std::vector<TypedInput>& out) {
  switch (action) {
    case Action::kBeginEscape:
      pending_.assign(1, kEsc);
      pendingAge_ = 0;
      return;
    case Action::kEnter: AddKey(Key::Enter, out); return;
    case Action::kBackspace: AddKey(Key::Backspace, out); return;
    case Action::kTab: AddKey(Key::Tab, out); return;
    case Action::kControl: AddKey(byte, out); return;
    case Action::kCharacter: Character(byte, out); return;
    case Action::kHighByte:
      if (utf8_) Lead(byte);
      else Character(byte, out);
      return;
    case Action::kContinue: Continue(byte, out); return;
    case Action::kHold: return;
    case Action::kHoldParam:
      if (pending_.size() > kLongestSequence) Ground();  // no key is that long: dropped
      return;
    case Action::kF10:
      Ground();
      AddKey(Key::F10, out);  // many terminal emulators keep F10 for their own menu
      return;
    case Action::kAltLetter:
      Ground();
      AddKey(AltKey(static_cast<char>(byte)), out);
      return;
    case Action::kEscapeAlone:
      Ground();
      AddKey(Key::Esc, out);
      Take(byte, out);  // another Escape starts anew
      return;
    case Action::kFinish: Finish(was, out); return;
    case Action::kMouseByte: TakeMouseByte(out); return;
    case Action::kAltOAbandon:
      AddKey(AltKey('O'), out);
      Ground();
      Take(byte, out);
      return;
    case Action::kAbandon:
      Ground();
      Take(byte, out);
      return;
  }
}

void KeyParser::Lead(unsigned char byte) {
  int more = byte >= 0xC2 && byte <= 0xDF ? 1 : byte >= 0xE0 && byte <= 0xEF ? 2
           : byte >= 0xF0 && byte <= 0xF4 ? 3 : 0;
  if (more == 0) return;  // no lead byte: nothing to make of it
  state_ = State::kUtf8;
  utfLeft_ = more;
  utfLength_ = more + 1;
  utfChar_ = byte & (0x3F >> more);
}

void KeyParser::Continue(unsigned char byte, std::vector<TypedInput>& out) {
  utfChar_ = (utfChar_ << 6) | (byte & 0x3F);
  if (--utfLeft_ > 0) return;
  state_ = State::kGround;
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  bool valid = utfChar_ >= kLeast[utfLength_] && utfChar_ <= 0x10FFFF &&
               !(utfChar_ >= 0xD800 && utfChar_ <= 0xDFFF);
  if (valid) Character(utfChar_, out);
}

void KeyParser::Character(char32_t u, std::vector<TypedInput>& out) {
  int c = UnicodeToCp437(u);
  if (c < 0) {
    TypedInput p;
    p.kind = TypedInput::Kind::NoSuchCharacter;
    out.push_back(p);
    return;
  }
  AddKey(static_cast<KeyCode>(c), out);
}

void KeyParser::TakeMouseByte(std::vector<TypedInput>& out) {
  // Button and position as three bytes, each 32 higher.
  if (pending_.size() < 6) return;
  std::string s;
  s.swap(pending_);
  Ground();
  AddMouse(static_cast<unsigned char>(s[3]) - 32, static_cast<unsigned char>(s[4]) - 32,
           static_cast<unsigned char>(s[5]) - 32, out);
}

void KeyParser::Finish(State was, std::vector<TypedInput>& out) {
  bool ss3 = was == State::kSs3Enter || was == State::kSs3Param;
  bool csi = was == State::kCsiEnter || was == State::kCsiParam;
  std::string s;
  s.swap(pending_);
  Ground();
  char final = s.back();
  std::string_view params(s.data() + 2, s.size() - 3);
  if (csi && !params.empty() && params[0] == '<') {
    // A mouse report: button;column;row, "M" pressed and "m" released.
    if (final != 'M') return;
    std::vector<int> n = Numbers(params.substr(1));
    if (n.size() == 3) AddMouse(n[0], n[1], n[2], out);
    return;
  }
  if (csi && final == 'c' && !params.empty() && params[0] == '>') {
    std::vector<int> n = Numbers(params.substr(1));
    TypedInput p;
    p.kind = TypedInput::Kind::DeviceAttributes;
    for (std::size_t i = 0; i < p.report.size() && i < n.size(); ++i) p.report[i] = n[i];
    out.push_back(p);
    return;
  }
  // A key with Shift, Alt or Ctrl: "1;5H", "5;5~", "O5P". The key without
  // them, Ctrl kept where the program has a Ctrl form of it.
  std::size_t semicolon = params.find(';');
  std::string base;
  int modifiers = 0;
  if (ss3) {
    if (params.empty()) return;
    modifiers = Numbers(params)[0];
    base = std::string("\x1bO") + final;
  } else if (semicolon != std::string_view::npos) {
    std::string_view first = params.substr(0, semicolon);
    modifiers = Numbers(params.substr(semicolon + 1))[0];
    base = final == '~' ? "\x1b[" + std::string(first) + "~" : std::string("\x1b[") + final;
    if (final != '~' && !Exact(base)) base = std::string("\x1bO") + final;
  } else {
    return;  // an unknown sequence: dropped
  }
  const Sequence* known = Exact(base);
  bool ctrl = modifiers >= 2 && ((modifiers - 1) & 4) != 0;
  KeyCode key = !known ? Key::None : ctrl ? WithCtrl(known->key) : known->key;
  if (csi && final == 'R' && RowAndColumn(params)) {
    TypedInput p;
    p.kind = TypedInput::Kind::PositionReport;
    p.key = key;
    std::vector<int> n = Numbers(params);
    p.report = {n[0], n[1], 0};
    out.push_back(p);
    return;
  }
  AddKey(key, out);
}

void KeyParser::Settle(std::vector<TypedInput>& out) {
  State was = state_;
  std::string s;
  s.swap(pending_);
  Ground();
  if (const Sequence* exact = Exact(s)) {
    AddKey(exact->key, out);
  } else if (was == State::kEscape) {
    AddKey(Key::Esc, out);
  } else if (was == State::kSs3Enter) {
    AddKey(AltKey('O'), out);
  } else if (was == State::kCsiEnter) {
    AddKey(Key::Esc, out);
    AddKey('[', out);
  }
  // Anything longer is the start of a sequence whose rest never came: dropped.
}

}  // namespace nodapex
