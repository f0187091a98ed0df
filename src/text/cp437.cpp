#include "text/cp437.h"

#include <algorithm>

namespace nodapex {

// Sixteen codes a row; byte 0 shows as a blank, 1-31 and 127 as the PC glyphs.
static constexpr char32_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 0_  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 1_ ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 2_  !"#$%&'()*+,-./
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 3_ 0123456789:;<=>?
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 4_ @ABCDEFGHIJKLMNO
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 5_ PQRSTUVWXYZ[\]^_
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 6_ `abcdefghijklmno
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 7_ pqrstuvwxyz{|}~⌂
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 8_ ÇüéâäàåçêëèïîìÄÅ
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 9_ ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A_ áíóúñÑªº¿⌐¬½¼¡«»
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B_ ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C_ └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D_ ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E_ αßΓπΣσµτΦΘΩδ∞φε∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F_ ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ 
};

char32_t Cp437ToUnicode(std::uint8_t ch) { return kCp437[ch]; }

int UnicodeToCp437(char32_t u) {
  if (u >= 32 && u < 127) return static_cast<int>(u);
  for (int i = 128; i < 256; ++i)
    if (kCp437[i] == u) return i;
  switch (u) {
    case 0x03B2: return 225;  // Greek beta, shown as sharp s
    case 0x2211: return 228;  // n-ary sum, shown as sigma
    case 0x2126: return 234;  // ohm sign, shown as omega
    case 0x2208: return 238;  // element of, shown as epsilon
    default: return -1;
  }
}

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) AppendUtf8(out, kCp437[c]);
  return out;
}

std::string Cp437ToUtf8(const Text& s) { return Cp437ToUtf8(std::string_view(s.str())); }

bool DecodeUtf8(std::string_view s, std::size_t& pos, char32_t& out) {
  unsigned char c = static_cast<unsigned char>(s[pos]);
  int extra;
  char32_t u;
  if (c < 0x80) {
    out = c;
    ++pos;
    return true;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    u = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    u = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    u = c & 0x07;
  } else {
    ++pos;
    return false;
  }
  if (pos + extra >= s.size()) {
    pos = s.size();
    return false;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char d = static_cast<unsigned char>(s[pos + i]);
    if ((d & 0xC0) != 0x80) {
      pos += i;
      return false;
    }
    u = (u << 6) | (d & 0x3F);
  }
  pos += extra + 1;
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (u < kMin[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
  out = u;
  return true;
}

bool IsNonAsciiUtf8(std::string_view s) {
  bool nonAscii = false;
  std::size_t pos = 0;
  while (pos < s.size()) {
    char32_t u;
    if (!DecodeUtf8(s, pos, u)) return false;
    if (u >= 0x80) nonAscii = true;
  }
  return nonAscii;
}

void Utf8Decision::Judge(std::string_view part) {
  if (!valid_) return;
  if (std::none_of(part.begin(), part.end(), [](char c) { return (c & 0x80) != 0; })) return;
  if (IsNonAsciiUtf8(part))
    nonAscii_ = true;
  else
    valid_ = false;
}

bool Utf8ToCp437(std::string_view s, std::string& out, char fallback) {
  bool ok = true;
  out.clear();
  std::size_t pos = 0;
  while (pos < s.size()) {
    char32_t u;
    if (!DecodeUtf8(s, pos, u)) {
      out += fallback;
      ok = false;
      continue;
    }
    if (u < 32) {
      out += static_cast<char>(u);
      continue;
    }
    int c = UnicodeToCp437(u);
    if (c < 0) {
      out += fallback;
      ok = false;
    } else {
      out += static_cast<char>(c);
    }
  }
  return ok;
}

}  // namespace nodapex
