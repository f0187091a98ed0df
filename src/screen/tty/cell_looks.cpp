#include "screen/tty/cell_looks.h"

#include <algorithm>
#include <cwchar>

#include "text/cp437.h"

namespace nodapex {

namespace {

using Palette = CellLooks::Palette;

// The PC numbers its colours blue, green, cyan, red...; terminals red, green,
// yellow, blue...: the same colours with bits 0 and 2 swapped.
std::int16_t Ansi(int pc) {
  static constexpr std::int16_t kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return static_cast<std::int16_t>(kBase[pc & 7] + (pc & 8));
}

struct Narrow {
  char ch;
  bool lineDrawing;  // a character of the line-drawing set ("acsc" names them)
};

// What a terminal without Unicode shows for a code page 437 character: ASCII,
// or a character of the line-drawing set.
Narrow NarrowGlyph(std::uint8_t ch) {
  if (ch >= 32 && ch < 127) return {static_cast<char>(ch), false};
  switch (ch) {
    case 0: case 255: return {' ', false};
    // Single and double lines alike.
    case 179: case 186: return {'x', true};                          // │ ║
    case 196: case 205: return {'q', true};                          // ─ ═
    case 218: case 201: case 213: case 214: return {'l', true};      // ┌ ╔ ╒ ╓
    case 191: case 187: case 184: case 183: return {'k', true};      // ┐ ╗ ╕ ╖
    case 192: case 200: case 212: case 211: return {'m', true};      // └ ╚ ╘ ╙
    case 217: case 188: case 190: case 189: return {'j', true};      // ┘ ╝ ╛ ╜
    case 195: case 204: case 198: case 199: return {'t', true};      // ├ ╠ ╞ ╟
    case 180: case 185: case 181: case 182: return {'u', true};      // ┤ ╣ ╡ ╢
    case 194: case 203: case 209: case 210: return {'w', true};      // ┬ ╦ ╤ ╥
    case 193: case 202: case 207: case 208: return {'v', true};      // ┴ ╩ ╧ ╨
    case 197: case 206: case 215: case 216: return {'n', true};      // ┼ ╬ ╫ ╪
    case 176: return {'h', true};                                    // ░
    case 177: case 178: return {'a', true};                          // ▒ ▓
    case 219: case 220: case 221: case 222: case 223: case 254:      // █ ▄ ▌ ▐ ▀ ■
      return {'0', true};
    case 240: return {'=', false};                                   // ≡
    case 249: case 250: return {'.', false};                         // ∙ ·
    case 251: return {'v', false};                                   // √
    case 248: return {'f', true};                                    // °
    case 241: return {'g', true};                                    // ±
    case 242: return {'z', true};                                    // ≥
    case 243: return {'y', true};                                    // ≤
    case 227: return {'{', true};                                    // π
    case 156: return {'}', true};                                    // £
    case 7: return {'~', true};                                      // •
    case 4: return {'`', true};                                      // ♦
    case 24: case 30: return {'-', true};                            // ↑ ▲
    case 25: case 31: return {'.', true};                            // ↓ ▼
    case 26: case 16: return {'+', true};                            // → ►
    case 27: case 17: return {',', true};                            // ← ◄
    default: break;
  }
  // Letters with accents as their base letters: ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ, áíóúñÑ.
  static constexpr char kLetters80[] = "CueaaaaceeeiiiAAE??ooouuyOU";
  static constexpr char kLettersA0[] = "aiounN";
  if (ch >= 128 && ch <= 154) return {kLetters80[ch - 128], false};
  if (ch >= 160 && ch <= 165) return {kLettersA0[ch - 160], false};
  return {'?', false};
}

// The ASCII stand-in for a line-drawing character the terminal lacks, the
// forms terminal programs have long shown in their place.
char LineDrawingFallback(char acs) {
  switch (acs) {
    case 'l': case 'm': case 'k': case 'j': case 't': case 'u': case 'v': case 'w': case 'n':
    case '`': return '+';
    case 'q': case 'p': case 'r': return '-';
    case 'x': return '|';
    case 'o': return '~';
    case 's': return '_';
    case 'a': return ':';
    case 'f': return '\'';
    case 'g': case 'h': case 'i': case '0': return '#';
    case '~': return 'o';
    case ',': return '<';
    case '+': return '>';
    case '.': return 'v';
    case '-': return '^';
    case 'y': return '<';
    case 'z': return '>';
    case '{': return '*';
    case '|': return '!';
    case '}': return 'f';
    default: return '?';
  }
}

bool IsBlock(std::uint8_t ch) { return ch >= 219 && ch <= 223; }  // █ ▄ ▌ ▐ ▀

Palette PaletteOf(const TerminalCaps& caps) {
  if (caps.colours < 8 || caps.setaf.empty() || caps.setab.empty()) return Palette::Mono;
  return caps.colours >= 16 ? Palette::Sixteen : Palette::Eight;
}

// What the terminal is sent for each character of its line-drawing set
// ("acsc" pairs them), 0 for those it lacks; none without a way to select it.
using LineDrawingSet = std::array<char, 128>;
LineDrawingSet LineDrawingOf(const TerminalCaps& caps) {
  LineDrawingSet acs{};
  if (caps.smacs.empty()) return acs;
  for (std::size_t i = 0; i + 1 < caps.acsc.size(); i += 2) {
    auto from = static_cast<unsigned char>(caps.acsc[i]);
    if (from < 128) acs[from] = caps.acsc[i + 1];
  }
  return acs;
}

// The glyph of a character: its Unicode form when `unicode`; else ASCII, or a
// line from the terminal's line-drawing set (outside a UTF-8 locale), or the
// ASCII stand-in for a line where that set lacks it or a UTF-8 locale cannot
// show its Unicode form.
TermCell GlyphOf(std::uint8_t ch, bool unicode, bool utf8, const LineDrawingSet& acs) {
  TermCell g;
  if (unicode) {
    g.glyph = Cp437ToUnicode(ch);
    return g;
  }
  Narrow n = NarrowGlyph(ch);
  char sent = n.lineDrawing && !utf8 ? acs[static_cast<unsigned char>(n.ch)] : 0;
  if (sent != 0) {
    g.glyph = static_cast<unsigned char>(sent);
    g.attrs = TermCell::kLineDrawing;
  } else {
    g.glyph = static_cast<unsigned char>(n.lineDrawing ? LineDrawingFallback(n.ch) : n.ch);
  }
  return g;
}

// The colours and attributes of a PC attribute byte.
TermCell PenOf(std::uint8_t attr, Palette palette) {
  int fg = attr & 15, bg = attr >> 4;
  TermCell p;
  switch (palette) {
    case Palette::Sixteen:
      p.fg = Ansi(fg);
      p.bg = Ansi(bg);
      break;
    case Palette::Eight:
      // Bright foregrounds as bold; backgrounds have only the eight dark colours.
      p.fg = Ansi(fg & 7);
      p.bg = Ansi(bg & 7);
      if (fg >= 8) p.attrs = TermCell::kBold;
      break;
    case Palette::Mono:
      // Light backgrounds (light grey and the bright colours) reversed, so
      // that input fields and highlights stand out; bright foregrounds bold.
      if (bg == 7 || bg >= 8) p.attrs |= TermCell::kReverse;
      if (fg >= 9) p.attrs |= TermCell::kBold;
      break;
  }
  return p;
}

// A block in the attribute's foreground, drawn as a blank: in that colour,
// or, without colours, a blank reversed where the pen is not.
TermCell BlockOf(std::uint8_t attr, const TermCell& pen, Palette palette) {
  TermCell b;
  int fg = attr & 15;
  if (palette == Palette::Sixteen) b.fg = b.bg = Ansi(fg);
  if (palette == Palette::Eight) b.fg = b.bg = Ansi(fg & 7);
  if (palette == Palette::Mono)
    b.attrs = static_cast<std::uint8_t>((pen.attrs ^ TermCell::kReverse) & TermCell::kReverse);
  return b;
}

}  // namespace

CellLooks::CellLooks(const TerminalCaps& caps, bool utf8, std::bitset<256> notSingleWidth)
    : palette_(PaletteOf(caps)) {
  const LineDrawingSet acs = LineDrawingOf(caps);
  for (int ch = 0; ch < 256; ++ch) {
    auto c = static_cast<std::uint8_t>(ch);
    bool unicode = utf8 && !notSingleWidth[c];
    glyphs_[c] = GlyphOf(c, unicode, utf8, acs);
    // A block in colour F looks exactly like a blank on F: so it is drawn
    // where the block itself cannot be sent. The half blocks become full
    // cells: a thicker bar, but a bar.
    asBlock_[c] = !unicode && IsBlock(c);
    pens_[c] = PenOf(c, palette_);
    blocks_[c] = BlockOf(c, pens_[c], palette_);
  }
}

TermCell CellLooks::Look(Cell cell) const {
  if (asBlock_[cell.ch]) return blocks_[cell.attr];
  const TermCell& g = glyphs_[cell.ch];
  const TermCell& p = pens_[cell.attr];
  TermCell out{g.glyph, p.fg, p.bg, static_cast<std::uint8_t>(p.attrs | g.attrs)};
  // Bold changes nothing of a blank.
  if (out.glyph == ' ' && !(out.attrs & TermCell::kLineDrawing)) out.attrs &= ~TermCell::kBold;
  return out;
}

std::bitset<256> NotSingleWidthInLocale() {
  std::bitset<256> marked;
  for (int ch = 0; ch < 256; ++ch)
    marked[static_cast<std::size_t>(ch)] =
        wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(ch)))) != 1;
  return marked;
}

TermScreen ScreenOf(const Grid& grid, const CellLooks& looks, int cols, int rows, int left, int top) {
  TermScreen s(cols, rows);
  for (int r = 1; r <= kScreenRows; ++r) {
    int y = top + r - 1;
    if (y < 0 || y >= rows) continue;
    for (int c = 1; c <= kScreenCols; ++c) {
      int x = left + c - 1;
      if (x >= 0 && x < cols) s.At(x, y) = looks.Look(grid.At(c, r));
    }
  }
  const Cursor& cur = grid.cursor;
  int firstRow = std::max(1, 1 - top);
  s.cursorCol = std::clamp(left + std::clamp(cur.col, 1, kScreenCols) - 1, 0, cols - 1);
  s.cursorRow = std::clamp(top + std::clamp(cur.row, firstRow, kScreenRows) - 1, 0, rows - 1);
  s.cursor = !cur.visible                         ? TermScreen::CursorLook::Hidden
             : cur.shape == CursorShape::Block ? TermScreen::CursorLook::Block
                                               : TermScreen::CursorLook::Normal;
  return s;
}

}  // namespace nodapex
