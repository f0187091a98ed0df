#include "text/text.h"

#include <algorithm>
#include <cstdint>

namespace nodapex {

static constexpr int kMax = static_cast<int>(Text::kMaxLength);

std::uint8_t UpperChar(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 32);
  switch (ch) {
    case 132: return 142;  // ä Ä
    case 129: return 154;  // ü Ü
    case 148: return 153;  // ö Ö
    case 134: return 143;  // å Å
    case 145: return 146;  // æ Æ
    case 130: return 144;  // é É
    case 164: return 165;  // ñ Ñ
    case 135: return 128;  // ç Ç
    default: return ch;
  }
}

Text Upper(const Text& s) {
  Text r = s;
  for (std::size_t i = 0; i < r.size(); ++i) r.set(i, static_cast<char>(UpperChar(r.at(i))));
  return r;
}

int WordCount(const Text& s) {
  int count = 0;
  bool inWord = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    bool blank = s[i] == ' ';
    if (!blank && !inWord) ++count;
    inWord = !blank;
  }
  return count;
}

// 0-based index of the first character of word `n` (from 1), or npos.
static std::size_t WordStart(const std::string& s, int n) {
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != ' ' && (i == 0 || s[i - 1] == ' ')) {
      if (++count == n) return i;
    }
  }
  return std::string::npos;
}

Text ExtractWords(const Text& s, int first, int count) {
  if (first < 1 || count <= 0) return Text();
  const std::string& b = s.str();
  std::size_t start = WordStart(b, first);
  if (start == std::string::npos) return Text();
  // The text runs to the start of the word after the last one wanted, without
  // the blanks before it; without such a word it runs to the end, blanks and all.
  // A text of 255 characters has at most 128 words, so a larger count (up to
  // the largest int) asks for no word that exists.
  std::size_t next = WordStart(b, first + std::min(count, 256));
  if (next == std::string::npos) return Text(b.substr(start));
  std::size_t end = next;
  while (end > start && b[end - 1] == ' ') --end;
  return Text(b.substr(start, end - start));
}

void ReplaceChar(Text& s, char from, char to) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == from) s.set(i, to);
}

Text Strip(const Text& s, char mode, char ch) {
  const std::string& b = s.str();
  switch (mode) {
    case 'L': case 'l': {
      std::size_t i = 0;
      while (i < b.size() && b[i] == ch) ++i;
      return Text(b.substr(i));
    }
    case 'R': case 'r': {
      std::size_t n = b.size();
      while (n > 0 && b[n - 1] == ch) --n;
      return Text(b.substr(0, n));
    }
    case 'B': case 'b':
      return Strip(Strip(s, 'L', ch), 'R', ch);
    case 'A': case 'a': {
      std::string r;
      for (char c : b)
        if (c != ch) r += c;
      return Text(r);
    }
    default:
      return s;
  }
}

Text Centre(const Text& s, int width, char pad) {
  if (width <= 0) return Text();
  int len = s.length();
  if (len >= width) return Text(s.str().substr(static_cast<std::size_t>((len - width) / 2), width));
  // Only the first 255 characters are kept: a width beyond that builds no more.
  int left = (width - len) / 2;
  std::string r(static_cast<std::size_t>(std::min(left, kMax)), pad);
  r += s.str();
  r.append(static_cast<std::size_t>(std::min(width - len - left, kMax)), pad);
  return Text(r);
}

Text PadRight(const Text& s, int width, char pad) {
  if (width <= 0) return Text();
  if (s.length() >= width) return Text(s.str().substr(0, width));
  return Text(s.str() + std::string(std::min(width - s.length(), kMax), pad));
}

Text PadLeft(const Text& s, int width, char pad) {
  if (width <= 0) return Text();
  if (s.length() >= width) return Text(s.str().substr(0, width));
  return Text(std::string(std::min(width - s.length(), kMax), pad) + s.str());
}

Text LeftChars(const Text& s, int n) {
  if (n <= 0) return Text();
  return Text(s.str().substr(0, static_cast<std::size_t>(n)));
}

Text RightChars(const Text& s, int n) {
  if (n <= 0) return Text();
  if (n >= s.length()) return s;
  return Text(s.str().substr(s.size() - n));
}

Text ShortenAtStart(std::string_view s, int width) {
  std::size_t room = static_cast<std::size_t>(std::clamp(width, 0, kMax));
  if (s.size() <= room) return Text(s);
  if (room <= 3) return Text(s.substr(s.size() - room));
  return Text("...") + Text(s.substr(s.size() - (room - 3)));
}

Text ShortenAtEnd(std::string_view s, int width) {
  std::size_t room = static_cast<std::size_t>(std::clamp(width, 0, kMax));
  if (s.size() <= room) return Text(s);
  if (room <= 3) return Text(s.substr(0, room));
  return Text(s.substr(0, room - 3)) + Text("...");
}

Text Replicate(int n, char ch) {
  if (n > 80) return Text(1, ch);
  if (n <= 0) return Text();
  return Text(static_cast<std::size_t>(n), ch);
}

Text IntToText(std::int32_t value) { return Text(std::to_string(value)); }

// Reads the number rule shared by IsNumber and TextToInt.
static bool ParseNumber(const Text& s, std::int64_t& value) {
  const std::string& b = s.str();
  std::size_t i = 0;
  while (i < b.size() && b[i] == ' ') ++i;
  bool negative = false;
  if (i < b.size() && (b[i] == '+' || b[i] == '-')) {
    negative = b[i] == '-';
    ++i;
  }
  if (i >= b.size()) return false;
  std::int64_t v = 0;
  if (b[i] == '$') {
    ++i;
    if (i >= b.size()) return false;
    for (; i < b.size(); ++i) {
      char c = b[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else return false;
      v = v * 16 + d;
      if (v > 0xFFFFFFFFLL) return false;
    }
    // Hexadecimal gives the 32-bit pattern, as the DOS run time read it.
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    value = negative ? -v : v;
    return true;
  }
  for (; i < b.size(); ++i) {
    char c = b[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  value = v;
  return true;
}

bool IsNumber(const Text& s) {
  std::int64_t v;
  return ParseNumber(s, v);
}

std::int16_t TextToInt(const Text& s) {
  std::int64_t v;
  if (!ParseNumber(s, v)) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) & 0xFFFF));
}

std::int64_t NumberValue(const Text& s) {
  std::int64_t v;
  return ParseNumber(s, v) ? v : 0;
}

int Pos(const Text& key, const Text& s) {
  if (key.empty()) return 0;
  std::size_t p = s.str().find(key.str());
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

Text FileExtension(const Text& name) {
  const std::string& b = name.str();
  std::size_t cut = b.find_last_of("/:");
  std::string last = cut == std::string::npos ? b : b.substr(cut + 1);
  std::size_t dot = last.find('.');
  if (dot == std::string::npos) return Text();
  return Text(last.substr(dot + 1, 3));
}

}  // namespace nodapex
