// Code page 437 <-> Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

namespace nodapex {

// The Unicode character a PC showed for a code page 437 byte; 0-31 and 127 as their glyphs.
char32_t Cp437ToUnicode(std::uint8_t ch);
// The code page 437 byte (32-126, 128-255) for a typed character, or -1 when it has none.
int UnicodeToCp437(char32_t u);
// Appends the UTF-8 form of `u`.
void AppendUtf8(std::string& out, char32_t u);
std::string Cp437ToUtf8(const Text& s);
std::string Cp437ToUtf8(std::string_view bytes);
// Decodes one UTF-8 character at `pos`, advancing it; false on a malformed sequence.
bool DecodeUtf8(std::string_view s, std::size_t& pos, char32_t& out);
// True when `s` is valid UTF-8 and holds at least one non-ASCII character.
bool IsNonAsciiUtf8(std::string_view s);

// The byte-order mark some editors write first in a UTF-8 file: no character.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether a file is read as UTF-8: when every part of it judged is valid
// UTF-8 and one of them holds a non-ASCII character; else its bytes are code
// page 437 already. The whole file decides: a file written on Linux is UTF-8,
// one written on DOS is code page 437, and no line of one is read as the
// other.
class Utf8Decision {
 public:
  // Judges one part of the file (a line, or what of it is kept).
  void Judge(std::string_view part);
  bool Utf8() const { return valid_ && nonAscii_; }

 private:
  bool valid_ = true;
  bool nonAscii_ = false;
};
// Converts UTF-8 text to code page 437; characters without a code page 437 form
// become `fallback`. Returns false when something had no form or was malformed.
bool Utf8ToCp437(std::string_view s, std::string& out, char fallback = '?');

}  // namespace nodapex
