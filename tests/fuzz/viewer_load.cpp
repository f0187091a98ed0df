// The viewer's loader on any file, read in pieces of any size, with small
// limits or none, and a read that may fail, must show what a plain reading of
// the whole file shows: its lines (CR LF, CR and LF end one, a Ctrl-Z ends
// the file), each judged by its first 1020 bytes, as UTF-8 when every line is
// UTF-8 and one is not ASCII, else as code page 437, each cut to 255
// characters; no more of them than end within the limits, and the line that
// the byte limit cuts as far as the limit.

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "screen/viewer.h"
#include "text/cp437.h"

using namespace nodapex;

namespace {

constexpr std::size_t kJudged = 1020;  // bytes of a line that can hold 255 characters

// The length of the well-formed UTF-8 character at `s[i]`, or 0.
std::size_t WellFormed(const std::string& s, std::size_t i) {
  auto in = [&](std::size_t k, int lo, int hi) {
    return i + k < s.size() && static_cast<unsigned char>(s[i + k]) >= lo &&
           static_cast<unsigned char>(s[i + k]) <= hi;
  };
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c >= 0xE1 && c <= 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0, n; i < s.size(); i += n)
    if ((n = WellFormed(s, i)) == 0) return false;
  return true;
}

// Well-formed UTF-8 as code page 437: controls stay, what has no form is "?".
std::string ToCp437(const std::string& s) {
  std::string out;
  for (std::size_t i = 0, n; i < s.size(); i += n) {
    n = WellFormed(s, i);
    char32_t u = static_cast<unsigned char>(s[i]) & (n == 1 ? 0x7F : 0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) u = u << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    int c = u < 32 ? static_cast<int>(u) : UnicodeToCp437(u);
    out += c < 0 ? '?' : static_cast<char>(c);
  }
  return out;
}

// What of a line decides whether the file is UTF-8, and is shown of it as
// UTF-8. The first 1020 bytes of a longer line, or a line that the byte limit
// `cut`, may end inside a character: a lead byte among the last three with
// fewer continuation bytes after it than it needs is not part of it.
std::string Judged(const std::string& line, bool cut) {
  std::string s = line.substr(0, kJudged);
  if (line.size() <= kJudged && !cut) return s;
  for (std::size_t k = 1; k <= 3 && k <= s.size(); ++k) {
    unsigned char b = static_cast<unsigned char>(s[s.size() - k]);
    if (b >= 0x80 && b < 0xC0) continue;
    std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (length > k) s.resize(s.size() - k);
    break;
  }
  return s;
}

struct Shown {
  std::vector<std::string> lines;
  bool whole = true;
};

// What the viewer shows of `bytes`: `atEnd` when the file ends there, else
// the bytes are what was read before a read failed.
Shown PlainLoad(const std::string& bytes, const ViewerLimits& limits, bool atEnd) {
  std::string file = bytes.substr(0, bytes.find('\x1a'));
  // The byte limit strikes when the file goes on past it.
  const bool limitStruck = file.size() > limits.bytes;
  std::vector<std::string> lines, judged;
  std::size_t lineCount = 0;
  for (std::size_t i = 0; i < file.size();) {
    std::size_t end = file.find_first_of("\r\n", i);
    bool ended = end != std::string::npos;
    if (!ended) end = file.size();
    ++lineCount;
    // The line counts when its end, or the end of the file, is within the
    // limit; one that runs past the limit ends where it struck.
    bool fits = ended ? end < limits.bytes : atEnd && file.size() <= limits.bytes;
    bool cut = !fits && limitStruck && i < limits.bytes;
    if (cut) end = limits.bytes;
    if ((fits && (ended || atEnd) || cut) && lines.size() < limits.lines) {
      lines.push_back(file.substr(i, end - i));
      judged.push_back(Judged(lines.back(), cut));
    }
    if (cut) break;
    i = end + 1;
    if (ended && file[end] == '\r' && i < file.size() && file[i] == '\n') ++i;
  }
  Shown shown;
  shown.whole = atEnd && file.size() <= limits.bytes && lineCount <= limits.lines;
  bool valid = true, nonAscii = false;
  for (const std::string& line : judged) {
    bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
    nonAscii = nonAscii || !ascii;
    valid = valid && IsUtf8(line);
  }
  bool utf8 = valid && nonAscii;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Code page 437 shows every byte read; UTF-8 no part of a character.
    std::string line = lines[i];
    if (utf8) {
      line = judged[i];
      if (i == 0 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      line = ToCp437(line);
    }
    shown.lines.push_back(line.substr(0, Text::kMaxLength));
  }
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The limits, how the reads are cut, which read fails, whether the file
  // starts with letters up to a few bytes before where a long line is cut
  // (so that a short input reaches there), then the rest of the file.
  fuzz::FuzzInput input(data, size);
  ViewerLimits limits;
  if (std::uint8_t b = input.Byte()) limits.bytes = b * 16u;
  if (std::uint8_t b = input.Byte()) limits.lines = b % 32u;
  static const std::size_t kPieces[] = {0, 1, 2, 3, 7, 16, 64, 255, 1019, 1020, 1021, 1024, 4095, 4096, 65536, 0};
  std::size_t piece = kPieces[input.Byte() & 15];
  int failingRead = input.Byte() % 16;  // 0: none fails
  std::uint8_t pad = input.Byte();
  std::string file(pad == 0 ? 0 : kJudged - pad % 16, 'z');
  file += input.Rest();

  TextViewer viewer;
  bool whole;
  std::size_t delivered = 0;
  bool failed = false;
  if (piece == 0 && failingRead == 0) {
    whole = viewer.Load(Text(fuzz::ScratchFile(file)), limits);
    delivered = file.size();
  } else {
    int reads = 0;
    whole = viewer.LoadFrom([&](char* into, std::size_t room) -> long {
      FUZZ_CHECK(!failed);  // a failed read is the last
      if (++reads == failingRead) {
        failed = true;
        return -1;
      }
      std::size_t n = std::min({room, piece == 0 ? room : piece, file.size() - delivered});
      file.copy(into, n, delivered);
      delivered += n;
      return static_cast<long>(n);
    }, limits);
  }
  Shown expected = PlainLoad(file.substr(0, delivered), limits, !failed);
  FUZZ_CHECK(whole == (expected.whole && !failed));
  FUZZ_CHECK(viewer.LineCount() == expected.lines.size());
  for (std::size_t i = 0; i < viewer.LineCount(); ++i) FUZZ_CHECK(viewer.Line(i) == expected.lines[i]);
  return 0;
}
