// The length-limited code page 437 text and its helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nodapex {

// A text of at most 255 code page 437 bytes; a longer value keeps its first 255.
class Text {
 public:
  static constexpr std::size_t kMaxLength = 255;

  Text() = default;
  // A literal is a program text as it stands.
  Text(const char* s) : bytes_(Cut(std::string_view(s))) {}
  // Bytes become a text only where the code says so: whether they are code
  // page 437 already or must be converted (TextFromNative, Utf8ToCp437) is
  // the caller's to show.
  explicit Text(std::string_view s) : bytes_(Cut(s)) {}
  explicit Text(const std::string& s) : bytes_(Cut(s)) {}
  Text(std::size_t n, char ch) : bytes_(n > kMaxLength ? kMaxLength : n, ch) {}

  Text& operator=(const char* s) {
    bytes_ = Cut(std::string_view(s));
    return *this;
  }
  Text& operator+=(const Text& other) {
    bytes_ = Cut(bytes_ + other.bytes_);
    return *this;
  }
  Text& operator+=(char ch) {
    if (bytes_.size() < kMaxLength) bytes_ += ch;
    return *this;
  }

  std::size_t size() const { return bytes_.size(); }
  int length() const { return static_cast<int>(bytes_.size()); }
  bool empty() const { return bytes_.empty(); }
  // Byte at 0-based index i, as an unsigned code.
  std::uint8_t at(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
  char operator[](std::size_t i) const { return bytes_[i]; }
  void set(std::size_t i, char ch) { bytes_[i] = ch; }
  const std::string& str() const { return bytes_; }
  const char* c_str() const { return bytes_.c_str(); }

  friend bool operator==(const Text& a, const Text& b) = default;
  friend Text operator+(const Text& a, const Text& b) { return Text(a.bytes_ + b.bytes_); }
  friend Text operator+(const Text& a, const char* b) { return Text(a.bytes_ + b); }
  friend Text operator+(const char* a, const Text& b) { return Text(a + b.bytes_); }
  friend Text operator+(const Text& a, char b) {
    Text t = a;
    t += b;
    return t;
  }

 private:
  static std::string Cut(std::string_view s) {
    return std::string(s.substr(0, s.size() > kMaxLength ? kMaxLength : s.size()));
  }
  std::string bytes_;
};

// Upper case of "a" to "z" and of eight code page 437 letters.
std::uint8_t UpperChar(std::uint8_t ch);
Text Upper(const Text& s);
int WordCount(const Text& s);
// From the first character of word `first` to the last of word first+count-1.
Text ExtractWords(const Text& s, int first, int count);
void ReplaceChar(Text& s, char from, char to);
// Mode "L", "R", "B" or "A" (either case): where `ch` is removed.
Text Strip(const Text& s, char mode, char ch);
Text Centre(const Text& s, int width, char pad);
Text PadRight(const Text& s, int width, char pad);
Text PadLeft(const Text& s, int width, char pad);
Text LeftChars(const Text& s, int n);
Text RightChars(const Text& s, int n);
// `s` when it has at most `width` characters, else its end behind "...", in
// `width` characters: a path shortened to fit a box keeps its file's name.
// The bytes may be more than 255; the result never is.
Text ShortenAtStart(std::string_view s, int width);
// `s` when it has at most `width` characters, else its start before "...", in
// `width` characters: an address shortened to fit a box keeps its zone and
// net.
Text ShortenAtEnd(std::string_view s, int width);
Text Replicate(int n, char ch);
Text IntToText(std::int32_t value);
bool IsNumber(const Text& s);
std::int16_t TextToInt(const Text& s);
// The whole value IsNumber reads in `s`, not cut to 16 bits; 0 when it is no number.
std::int64_t NumberValue(const Text& s);
// Position (from 1) of the first occurrence of `key` in `s`, 0 when none or `key` is empty.
int Pos(const Text& key, const Text& s);
// Characters after the first "." of the last name component, at most three.
Text FileExtension(const Text& name);

}  // namespace nodapex
