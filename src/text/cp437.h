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
// Converts UTF-8 text to code page 437; characters without a code page 437 form
// become `fallback`. Returns false when something had no form or was malformed.
bool Utf8ToCp437(std::string_view s, std::string& out, char fallback = '?');

}  // namespace nodapex
