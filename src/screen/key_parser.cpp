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

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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

void AddMouse(int code, int col, int row, std::vector<ParsedInput>& out) {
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
  ParsedInput p;
  p.kind = ParsedInput::Mouse;
  p.mouse = m;
  out.push_back(p);
}

void AddKey(KeyCode key, std::vector<ParsedInput>& out) {
  if (key == Key::None) return;
  ParsedInput p;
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

void KeyParser::Feed(std::string_view bytes, int elapsedMs, std::vector<ParsedInput>& out) {
  if (InSequence()) {
    pendingAge_ += std::max(0, elapsedMs);
    if (pendingAge_ >= delayMs_) Settle(out);
  }
  for (char c : bytes) Take(static_cast<unsigned char>(c), out);
}

void KeyParser::Take(unsigned char byte, std::vector<ParsedInput>& out) {
  switch (state_) {
    case State::kGround: TakeGround(byte, out); return;
    case State::kUtf8: TakeUtf8(byte, out); return;
    default: TakeInSequence(byte, out); return;
  }
}

void KeyParser::TakeGround(unsigned char byte, std::vector<ParsedInput>& out) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    pending_.assign(1, kEsc);
    pendingAge_ = 0;
    return;
  }
  switch (byte) {
    case '\r': case '\n': AddKey(Key::Enter, out); return;
    case 8: case 127: AddKey(Key::Backspace, out); return;
    case '\t': AddKey(Key::Tab, out); return;
    default: break;
  }
  if (byte < 32) {
    AddKey(byte, out);  // Ctrl with a letter, as the BIOS gave it
    return;
  }
  if (byte < 128 || !utf8_) {
    Character(byte, out);
    return;
  }
  int more = byte >= 0xC2 && byte <= 0xDF ? 1 : byte >= 0xE0 && byte <= 0xEF ? 2
           : byte >= 0xF0 && byte <= 0xF4 ? 3 : 0;
  if (more == 0) return;  // no lead byte: nothing to make of it
  state_ = State::kUtf8;
  utfLeft_ = more;
  utfLength_ = more + 1;
  utfChar_ = byte & (0x3F >> more);
}

void KeyParser::TakeUtf8(unsigned char byte, std::vector<ParsedInput>& out) {
  if ((byte & 0xC0) != 0x80) {
    utfLeft_ = 0;  // a broken character: dropped, and this byte starts afresh
    state_ = State::kGround;
    TakeGround(byte, out);
    return;
  }
  utfChar_ = (utfChar_ << 6) | (byte & 0x3F);
  if (--utfLeft_ > 0) return;
  state_ = State::kGround;
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  bool valid = utfChar_ >= kLeast[utfLength_] && utfChar_ <= 0x10FFFF &&
               !(utfChar_ >= 0xD800 && utfChar_ <= 0xDFFF);
  if (valid) Character(utfChar_, out);
}

void KeyParser::Character(char32_t u, std::vector<ParsedInput>& out) {
  int c = UnicodeToCp437(u);
  if (c < 0) {
    ParsedInput p;
    p.kind = ParsedInput::NoSuchCharacter;
    out.push_back(p);
    return;
  }
  AddKey(static_cast<KeyCode>(c), out);
}

KeyParser::State KeyParser::Holding(unsigned char byte) const {
  switch (state_) {
    case State::kEscape:
      return byte == '[' ? State::kCsiEnter : byte == 'O' ? State::kSs3Enter : State::kOtherParam;
    case State::kCsiEnter:
      return byte == 'M' ? State::kX10Mouse : State::kCsiParam;
    case State::kSs3Enter:
      return State::kSs3Param;
    default:
      return state_;
  }
}

void KeyParser::TakeInSequence(unsigned char byte, std::vector<ParsedInput>& out) {
  pending_ += static_cast<char>(byte);
  if (state_ == State::kX10Mouse) {
    TakeMouseByte(out);
    return;
  }
  // What the terminal description names comes first.
  const Sequence* exact = Exact(pending_);
  bool longer = Prefix(pending_);
  if (exact && !longer) {
    Ground();
    AddKey(exact->key, out);
    return;
  }
  if (longer) {
    state_ = Holding(byte);
    return;
  }
  if (state_ == State::kEscape)
    TakeAfterEscape(byte, out);
  else
    TakeParamOrFinal(byte, out);
}

void KeyParser::TakeAfterEscape(unsigned char byte, std::vector<ParsedInput>& out) {
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::kCsiEnter : State::kSs3Enter;
    return;
  }
  Ground();
  if (byte == '0') {
    AddKey(Key::F10, out);  // many terminal emulators keep F10 for their own menu
  } else if (IsLetter(byte)) {
    AddKey(AltKey(static_cast<char>(byte)), out);
  } else {
    AddKey(Key::Esc, out);
    TakeGround(byte, out);  // another Escape starts anew
  }
}

void KeyParser::TakeMouseByte(std::vector<ParsedInput>& out) {
  // Button and position as three bytes, each 32 higher.
  if (pending_.size() < 6) return;
  std::string s;
  s.swap(pending_);
  Ground();
  AddMouse(static_cast<unsigned char>(s[3]) - 32, static_cast<unsigned char>(s[4]) - 32,
           static_cast<unsigned char>(s[5]) - 32, out);
}

void KeyParser::TakeParamOrFinal(unsigned char byte, std::vector<ParsedInput>& out) {
  bool csi = state_ == State::kCsiEnter || state_ == State::kCsiParam;
  if (state_ == State::kCsiEnter && byte == 'M') {
    state_ = State::kX10Mouse;
    return;
  }
  if (byte >= 0x20 && byte <= 0x3F && (csi || byte >= 0x30)) {
    // Parameters and intermediates: more to come.
    if (state_ == State::kCsiEnter) state_ = State::kCsiParam;
    if (state_ == State::kSs3Enter) state_ = State::kSs3Param;
    if (pending_.size() > kLongestSequence) Ground();
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    Finish(out);
    return;
  }
  // A byte that cannot stand in a sequence ends it; the byte is input of its own.
  if (state_ == State::kSs3Enter) AddKey(AltKey('O'), out);
  Ground();
  Take(byte, out);
}

void KeyParser::Finish(std::vector<ParsedInput>& out) {
  bool ss3 = state_ == State::kSs3Enter || state_ == State::kSs3Param;
  bool csi = state_ == State::kCsiEnter || state_ == State::kCsiParam;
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
  const Sequence* key = Exact(base);
  if (!key) return;
  bool ctrl = modifiers >= 2 && ((modifiers - 1) & 4) != 0;
  AddKey(ctrl ? WithCtrl(key->key) : key->key, out);
}

void KeyParser::Settle(std::vector<ParsedInput>& out) {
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
