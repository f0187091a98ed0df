// The key parser on any input: the bytes a terminal could send, in reads of
// any size, with any time between them. What it makes of them must be what a
// plain reading of all the bytes at once makes, each byte knowing when its
// read came. Without time passing, how the bytes are split into reads changes
// nothing (but with no Escape delay at all, where an Escape at the end of a
// read is always alone); once the delay has passed, nothing is left waiting.

#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "screen/key_parser.h"
#include "text/cp437.h"

using namespace nodapex;

namespace {

struct Read {
  std::string bytes;
  int elapsedMs;
};

// What terminals send for the keys the program knows, whatever TERM says.
struct Named {
  std::string_view bytes;
  KeyCode key;
};
const Named kNamed[] = {
    {"\x1b[A", Key::Up},        {"\x1b[B", Key::Down},      {"\x1b[C", Key::Right},
    {"\x1b[D", Key::Left},      {"\x1bOA", Key::Up},        {"\x1bOB", Key::Down},
    {"\x1bOC", Key::Right},     {"\x1bOD", Key::Left},      {"\x1b[H", Key::Home},
    {"\x1bOH", Key::Home},      {"\x1b[1~", Key::Home},     {"\x1b[7~", Key::Home},
    {"\x1b[F", Key::End},       {"\x1bOF", Key::End},       {"\x1b[4~", Key::End},
    {"\x1b[8~", Key::End},      {"\x1b[2~", Key::Ins},      {"\x1b[3~", Key::Del},
    {"\x1b[5~", Key::PgUp},     {"\x1b[6~", Key::PgDn},     {"\x1b[Z", Key::ShiftTab},
    {"\x1bOM", Key::Enter},     {"\x1bOP", Key::F1},        {"\x1bOQ", Key::F2},
    {"\x1bOR", Key::F3},        {"\x1bOS", Key::F4},        {"\x1b[11~", Key::F1},
    {"\x1b[12~", Key::F2},      {"\x1b[13~", Key::F3},      {"\x1b[14~", Key::F4},
    {"\x1b[15~", Key::F5},      {"\x1b[17~", Key::F6},      {"\x1b[18~", Key::F7},
    {"\x1b[19~", Key::F8},      {"\x1b[20~", Key::F9},      {"\x1b[21~", Key::F10},
    {"\x1b[[A", Key::F1},       {"\x1b[[B", Key::F2},       {"\x1b[[C", Key::F3},
    {"\x1b[[D", Key::F4},       {"\x1b[[E", Key::F5},       {"\x1b[7^", Key::CtrlHome},
    {"\x1b[8^", Key::CtrlEnd},  {"\x1b[5^", Key::CtrlPgUp}, {"\x1b[6^", Key::CtrlPgDn},
};

KeyCode NamedKey(std::string_view bytes) {
  for (const Named& n : kNamed)
    if (n.bytes == bytes) return n.key;
  return Key::None;
}

// The bytes in the order they came, read as a whole.
class PlainKeys {
 public:
  PlainKeys(const std::vector<Read>& reads, int delayMs, bool utf8) : delayMs_(delayMs), utf8_(utf8) {
    long now = 0;
    for (std::size_t r = 0; r < reads.size(); ++r) {
      now += reads[r].elapsedMs;
      for (char c : reads[r].bytes) {
        bytes_ += c;
        read_.push_back(r);
        time_.push_back(now);
      }
    }
  }

  std::vector<TypedInput> Keys() {
    for (std::size_t i = 0; i < bytes_.size();) i = At(i) == 0x1b ? Escape(i) : Plain(i);
    return out_;
  }

 private:
  unsigned char At(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }

  void Add(KeyCode key) {
    if (key == Key::None) return;
    TypedInput p;
    p.key = key;
    out_.push_back(p);
  }

  void Character(char32_t u) {
    int c = UnicodeToCp437(u);
    if (c >= 0) {
      Add(static_cast<KeyCode>(c));
    } else {
      TypedInput p;
      p.kind = TypedInput::Kind::NoSuchCharacter;
      out_.push_back(p);
    }
  }

  // The length of the well-formed UTF-8 character at `i`, or 0.
  std::size_t WellFormed(std::size_t i) const {
    auto in = [&](std::size_t k, int lo, int hi) {
      return i + k < bytes_.size() && At(i + k) >= lo && At(i + k) <= hi;
    };
    unsigned char c = At(i);
    if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    int lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    int hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (c >= 0xE0 && c <= 0xEF) return in(1, lo, hi) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (c >= 0xF0 && c <= 0xF4) return in(1, lo, hi) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
  }

  // A byte outside any sequence: where the input goes on.
  std::size_t Plain(std::size_t i) {
    unsigned char c = At(i);
    if (c == '\r' || c == '\n') Add(Key::Enter);
    else if (c == 8 || c == 127) Add(Key::Backspace);
    else if (c < 32) Add(c);  // Tab, and Ctrl with a letter, as the BIOS gave them
    else if (c < 128 || !utf8_) Character(c);
    else if (std::size_t n = WellFormed(i)) {
      char32_t u = c & (0xFF >> (n + 1));
      for (std::size_t k = 1; k < n; ++k) u = u << 6 | (At(i + k) & 0x3F);
      Character(u);
      return i + n;
    }
    // A malformed character is dropped, byte by byte.
    return i + 1;
  }

  // Where the bytes of a sequence begun by the Escape at `esc` end: at the
  // first read that comes once its delay has passed, or the end of the input.
  std::size_t Reach(std::size_t esc) const {
    for (std::size_t q = esc + 1; q < bytes_.size(); ++q)
      if (read_[q] != read_[q - 1] && time_[q] - time_[esc] >= delayMs_) return q;
    return bytes_.size();
  }

  std::size_t Escape(std::size_t esc) {
    std::size_t reach = Reach(esc);
    std::string_view ahead(bytes_.data() + esc, reach - esc);
    for (const Named& n : kNamed)
      if (ahead.starts_with(n.bytes)) {
        Add(n.key);
        return esc + n.bytes.size();
      }
    if (ahead.size() == 1) {
      Add(Key::Esc);
      return reach;
    }
    char b = ahead[1];
    if (b != '[' && b != 'O') {
      if (b == '0') {
        Add(Key::F10);
        return esc + 2;
      }
      if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
        Add(AltKey(b));
        return esc + 2;
      }
      Add(Key::Esc);
      return esc + 1;  // the byte after it is input of its own
    }
    bool csi = b == '[';
    for (std::size_t j = 2;; ++j) {
      if (j == ahead.size()) {
        // The delay passed within the sequence.
        if (j == 2 && csi) {
          Add(Key::Esc);
          Add('[');
        } else if (j == 2) {
          Add(AltKey('O'));
        }
        return reach;
      }
      unsigned char c = static_cast<unsigned char>(ahead[j]);
      if (csi && j == 2 && c == 'M') {
        // An X10 mouse report: three raw bytes, each 32 higher.
        if (ahead.size() < 6) return reach;
        Mouse(At(esc + 3) - 32, At(esc + 4) - 32, At(esc + 5) - 32);
        return esc + 6;
      }
      bool linuxConsole = csi && j == 2 && c == '[';  // "ESC [ [" and a letter
      if (linuxConsole || (c >= 0x20 && c <= 0x3F && (csi || c >= 0x30))) {
        if (j + 1 > 32) return esc + j + 1;  // too long for any key: dropped
        continue;
      }
      if (c >= 0x40 && c <= 0x7E) {
        Finish(ahead.substr(0, j + 1));
        return esc + j + 1;
      }
      if (j == 2 && !csi) Add(AltKey('O'));
      return esc + j;  // a byte that stands in no sequence is input of its own
    }
  }

  // The number at the start of `s`, digits only, up to a ";".
  static int Number(std::string_view s) {
    int n = 0;
    for (char c : s.substr(0, s.find(';')))
      if (c >= '0' && c <= '9' && n < 100000) n = n * 10 + (c - '0');
    return n;
  }

  void Mouse(int code, int col, int row) {
    if ((code & 32) != 0 || col < 1 || row < 1) return;  // motion, drags, releases
    TypedInput p;
    p.kind = TypedInput::Kind::MousePress;
    p.mouse.col = col;
    p.mouse.row = row;
    if ((code & 64) != 0) {
      if ((code & 3) > 1) return;
      p.mouse.button = (code & 3) == 0 ? MouseEvent::WheelUp : MouseEvent::WheelDown;
    } else if ((code & 3) == 0) {
      p.mouse.button = MouseEvent::Left;
    } else if ((code & 3) == 1) {
      p.mouse.button = MouseEvent::Middle;
    } else if ((code & 3) == 2) {
      p.mouse.button = MouseEvent::Right;
    } else {
      return;
    }
    out_.push_back(p);
  }

  // A complete sequence nothing named: a mouse report, or a key with Shift,
  // Alt or Ctrl ("ESC [ 1 ; 5 H", "ESC [ 5 ; 5 ~", "ESC O 5 P"), else nothing.
  void Finish(std::string_view s) {
    char final = s.back();
    std::string_view params = s.substr(2, s.size() - 3);
    std::size_t semicolon = params.find(';');
    if (s[1] == '[' && params.starts_with('<')) {
      if (final != 'M') return;  // a release
      std::vector<int> n;
      for (std::string_view rest = params.substr(1);; rest.remove_prefix(rest.find(';') + 1)) {
        n.push_back(Number(rest));
        if (rest.find(';') == std::string_view::npos) break;
      }
      if (n.size() == 3) Mouse(n[0], n[1], n[2]);
      return;
    }
    if (s[1] == '[' && final == 'c' && params.starts_with('>')) {
      // The secondary device attributes: up to three numbers.
      TypedInput p;
      p.kind = TypedInput::Kind::DeviceAttributes;
      std::string_view rest = params.substr(1);
      for (std::size_t i = 0; i < p.report.size(); ++i) {
        p.report[i] = Number(rest);
        std::size_t next = rest.find(';');
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
      }
      out_.push_back(p);
      return;
    }
    int modifiers;
    KeyCode key;
    if (s[1] == 'O') {
      if (params.empty()) return;
      modifiers = Number(params);
      key = NamedKey(std::string("\x1bO") + final);
    } else if (semicolon != std::string_view::npos) {
      modifiers = Number(params.substr(semicolon + 1));
      if (final == '~') {
        key = NamedKey("\x1b[" + std::string(params.substr(0, semicolon)) + "~");
      } else {
        key = NamedKey(std::string("\x1b[") + final);
        if (key == Key::None) key = NamedKey(std::string("\x1bO") + final);
      }
    } else {
      return;
    }
    if (modifiers >= 2 && ((modifiers - 1) & 4) != 0) {
      if (key == Key::Home) key = Key::CtrlHome;
      else if (key == Key::End) key = Key::CtrlEnd;
      else if (key == Key::PgUp) key = Key::CtrlPgUp;
      else if (key == Key::PgDn) key = Key::CtrlPgDn;
    }
    // Digits, ";", digits before an "R": a cursor position report, which
    // also says what it is as a key.
    std::size_t digits = params.find_first_not_of("0123456789");
    if (s[1] == '[' && final == 'R' && digits != 0 && digits == semicolon && semicolon + 1 < params.size() &&
        params.find_first_not_of("0123456789", semicolon + 1) == std::string_view::npos) {
      TypedInput p;
      p.kind = TypedInput::Kind::PositionReport;
      p.key = key;
      p.report = {Number(params), Number(params.substr(semicolon + 1)), 0};
      out_.push_back(p);
      return;
    }
    Add(key);
  }

  int delayMs_;
  bool utf8_;
  std::string bytes_;
  std::vector<std::size_t> read_;  // which read each byte came in
  std::vector<long> time_;         // when that read came
  std::vector<TypedInput> out_;
};

std::vector<TypedInput> FeedAll(KeyParser& parser, const std::vector<Read>& reads, int delayMs) {
  std::vector<TypedInput> out;
  for (const Read& r : reads) {
    parser.Feed(r.bytes, r.elapsedMs, out);
    FUZZ_CHECK(parser.PendingMs() >= -1 && parser.PendingMs() <= delayMs);
  }
  parser.Feed("", delayMs, out);  // the delay passes: what waited is settled
  FUZZ_CHECK(parser.PendingMs() == -1);
  for (const TypedInput& p : out) {
    if (p.kind == TypedInput::Kind::Key) FUZZ_CHECK(p.key != Key::None);
    if (p.kind == TypedInput::Kind::MousePress) FUZZ_CHECK(p.mouse.col >= 1 && p.mouse.row >= 1);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::uint8_t flags = input.Byte();
  static const int kDelays[] = {0, 1, 100, 500, 600, 10000, 25, 250};
  int delayMs = kDelays[flags & 7];
  bool utf8 = (flags & 8) == 0;
  bool timed = (flags & 16) != 0;

  // Reads: a length byte, a time byte, then that many bytes.
  std::vector<Read> reads;
  std::string whole;
  while (true) {
    std::uint8_t length = input.Byte();
    std::uint8_t time = input.Byte();
    std::string bytes;
    for (int i = 0; i < (length & 15); ++i) bytes += static_cast<char>(input.Byte());
    if (bytes.empty() && length == 0 && time == 0) break;
    reads.push_back({bytes, timed ? time * 4 : 0});
    whole += bytes;
  }

  KeyParser parser(delayMs, utf8);
  std::vector<TypedInput> split = FeedAll(parser, reads, delayMs);
  FUZZ_CHECK(split == PlainKeys(reads, delayMs, utf8).Keys());
  if (!timed && delayMs > 0) {
    KeyParser once(delayMs, utf8);
    std::vector<TypedInput> together = FeedAll(once, {{whole, 0}}, delayMs);
    FUZZ_CHECK(split == together);
  }
  // After Reset nothing waits, and the parser takes input as new.
  parser.Feed(whole, 0, split);
  parser.Reset();
  FUZZ_CHECK(parser.PendingMs() == -1);
  return 0;
}
