#include "screen/tty/painter.h"

#include <algorithm>
#include <utility>

#include "screen/tty/terminfo.h"
#include "text/cp437.h"

namespace nodapex {

namespace {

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

// The ASCII stand-in for a line-drawing character the terminal lacks, as
// curses has always shown them.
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

// Runs of adjacent SGR sequences ("ESC [ 1 m ESC [ 37 m") as one
// ("ESC [ 1 ; 37 m"), which every terminal that speaks them reads alike.
std::string MergeSgr(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  std::size_t lastSgrEnd = std::string::npos;  // just past the last SGR written to `out`
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t k = i + 2;
    if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
      while (k < s.size() && ((s[k] >= '0' && s[k] <= '9') || s[k] == ';')) ++k;
    }
    if (s[i] != '\x1b' || i + 1 >= s.size() || s[i + 1] != '[' || k >= s.size() || s[k] != 'm') {
      out += s[i++];
      continue;
    }
    std::string_view params(s.data() + i + 2, k - i - 2);
    if (lastSgrEnd == out.size()) {
      // Straight after another: its "m" becomes ";" and these follow.
      if (out[out.size() - 2] == '[') out.insert(out.size() - 1, "0");
      out.back() = ';';
      out.append(params.empty() ? std::string_view("0") : params);
      out += 'm';
    } else {
      out.append(s, i, k + 1 - i);
    }
    lastSgrEnd = out.size();
    i = k + 1;
  }
  return out;
}

// Whether the terminal shows the two cells alike: bold changes nothing of a blank.
bool Alike(const TermCell& a, const TermCell& b) {
  if (a == b) return true;
  return a.glyph == ' ' && b.glyph == ' ' && a.fg == b.fg && a.bg == b.bg &&
         ((a.attrs | b.attrs) & TermCell::kLineDrawing) == 0 &&
         ((a.attrs ^ b.attrs) & ~TermCell::kBold) == 0;
}

int GlyphBytes(const TermCell& c) {
  std::uint32_t g = c.glyph;
  return g < 0x80 ? 1 : g < 0x800 ? 2 : g < 0x10000 ? 3 : 4;
}

}  // namespace

TerminalCaps CapsOfLoadedTerminal() {
  TerminalCaps c;
  c.cup = StringCapability("cup");
  c.hpa = StringCapability("hpa");
  c.vpa = StringCapability("vpa");
  c.cuf = StringCapability("cuf");
  c.cuf1 = StringCapability("cuf1");
  c.cub = StringCapability("cub");
  c.cub1 = StringCapability("cub1");
  c.cud1 = StringCapability("cud1");
  c.cuu1 = StringCapability("cuu1");
  c.cr = StringCapability("cr");
  c.home = StringCapability("home");
  c.csr = StringCapability("csr");
  c.ind = StringCapability("ind");
  c.ri = StringCapability("ri");
  c.rep = StringCapability("rep");
  c.ech = StringCapability("ech");
  c.el = StringCapability("el");
  c.clear = StringCapability("clear");
  c.rmam = StringCapability("rmam");
  c.smam = StringCapability("smam");
  c.sgr0 = StringCapability("sgr0");
  c.sgr = StringCapability("sgr");
  c.bold = StringCapability("bold");
  c.rev = StringCapability("rev");
  c.setaf = StringCapability("setaf");
  c.setab = StringCapability("setab");
  c.op = StringCapability("op");
  c.smacs = StringCapability("smacs");
  c.rmacs = StringCapability("rmacs");
  c.acsc = StringCapability("acsc");
  c.civis = StringCapability("civis");
  c.cnorm = StringCapability("cnorm");
  c.cvvis = StringCapability("cvvis");
  c.colours = std::max(0, NumberCapability("colors"));
  c.bce = FlagCapability("bce");
  c.am = FlagCapability("am");
  c.xenl = FlagCapability("xenl");
  return c;
}

// ---- CellLooks ----

CellLooks::CellLooks(const TerminalCaps& caps, bool utf8, std::bitset<256> notSingleWidth) {
  if (caps.colours >= 8 && !caps.setaf.empty() && !caps.setab.empty())
    palette_ = caps.colours >= 16 ? Palette::Sixteen : Palette::Eight;
  else
    palette_ = Palette::Mono;

  // The line-drawing characters the terminal has, and what it is sent for each.
  std::array<char, 128> acs{};
  if (!caps.smacs.empty())
    for (std::size_t i = 0; i + 1 < caps.acsc.size(); i += 2) {
      auto from = static_cast<unsigned char>(caps.acsc[i]);
      if (from < 128) acs[from] = caps.acsc[i + 1];
    }

  for (int ch = 0; ch < 256; ++ch) {
    auto c = static_cast<std::uint8_t>(ch);
    TermCell& g = glyphs_[c];
    bool unicode = utf8 && !notSingleWidth[c];
    if (unicode) {
      g.glyph = Cp437ToUnicode(c);
    } else {
      Narrow n = NarrowGlyph(c);
      // Without the locale's own line drawing, only ASCII stand-ins.
      char sent = n.lineDrawing && !utf8 ? acs[static_cast<unsigned char>(n.ch)] : 0;
      if (sent != 0) {
        g.glyph = static_cast<unsigned char>(sent);
        g.attrs = TermCell::kLineDrawing;
      } else {
        g.glyph = static_cast<unsigned char>(n.lineDrawing ? LineDrawingFallback(n.ch) : n.ch);
      }
    }
    // A block in colour F looks exactly like a blank on F: so it is drawn
    // where the block itself cannot be sent. The half blocks become full
    // cells: a thicker bar, but a bar.
    asBlock_[c] = !unicode && IsBlock(c);

    int fg = c & 15, bg = c >> 4;
    TermCell& p = pens_[c];
    TermCell& b = blocks_[c];
    switch (palette_) {
      case Palette::Sixteen:
        p.fg = Ansi(fg);
        p.bg = Ansi(bg);
        b.fg = b.bg = Ansi(fg);
        break;
      case Palette::Eight:
        // Bright foregrounds as bold; backgrounds have only the eight dark colours.
        p.fg = Ansi(fg & 7);
        p.bg = Ansi(bg & 7);
        if (fg >= 8) p.attrs = TermCell::kBold;
        b.fg = b.bg = Ansi(fg & 7);
        break;
      case Palette::Mono:
        // Light backgrounds (light grey and the bright colours) reversed, so
        // that input fields and highlights stand out; bright foregrounds bold.
        if (bg == 7 || bg >= 8) p.attrs |= TermCell::kReverse;
        if (fg >= 9) p.attrs |= TermCell::kBold;
        // The block: the cell in the colour of its ink, a reversed blank.
        b.attrs = static_cast<std::uint8_t>((p.attrs ^ TermCell::kReverse) & TermCell::kReverse);
        break;
    }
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

// ---- Painter ----

Painter::Painter(TerminalCaps caps) : caps_(std::move(caps)) {
  // "rep" repeats the character it is given; the part after that character
  // repeats the one just written, whatever it was (a UTF-8 one too).
  if (!caps_.rep.empty()) {
    std::string r = Expand(caps_.rep, 'x', 3);
    canRepeat_ = r.size() > 1 && r[0] == 'x' && r.find('x', 1) == std::string::npos;
  }
  sgr0_ = Unpadded(caps_.sgr0);
  bold_ = Unpadded(caps_.bold);
  rev_ = Unpadded(caps_.rev);
  smacs_ = Unpadded(caps_.smacs);
  rmacs_ = Unpadded(caps_.rmacs);
  op_ = Unpadded(caps_.op);
  cr_ = Unpadded(caps_.cr);
  cud1_ = Unpadded(caps_.cud1);
  cuu1_ = Unpadded(caps_.cuu1);
  cuf1_ = Unpadded(caps_.cuf1);
  cub1_ = Unpadded(caps_.cub1);
  home_ = Unpadded(caps_.home);
  el_ = Unpadded(caps_.el);
}

const std::string& Painter::Cached(std::vector<std::string>& cache, const std::string& cap, int n) const {
  static const std::string kNone;
  if (cap.empty() || n < 0) return kNone;
  auto i = static_cast<std::size_t>(n);
  if (i >= cache.size()) cache.resize(i + 1);
  if (cache[i].empty()) cache[i] = Expand(cap, n);
  return cache[i];
}

std::string Painter::RepeatTail(int more) const {
  if (static_cast<std::size_t>(more) >= repeatTail_.size()) repeatTail_.resize(static_cast<std::size_t>(more) + 1);
  std::string& tail = repeatTail_[static_cast<std::size_t>(more)];
  if (tail.empty()) tail = Expand(caps_.rep, 'x', more + 1).substr(1);
  return tail;
}

void Painter::Start(int cols, int rows, std::string& out) {
  cols_ = cols;
  rows_ = rows;
  // The whole screen scrolls (which the cursor going down at its foot must
  // not do anyway), and every attribute is off, before the screen is cleared
  // in the terminal's own colours.
  if (!caps_.csr.empty()) out += Expand(caps_.csr, 0, rows - 1);
  out += sgr0_;
  st_ = State{};
  st_.penKnown = true;
  if (!caps_.clear.empty()) {
    out += Unpadded(caps_.clear);
    shown_.assign(static_cast<std::size_t>(cols * rows), TermCell{});
    st_.placed = true;
  } else {
    // Nothing shown is known: every cell is written.
    shown_.assign(static_cast<std::size_t>(cols * rows), TermCell{0, -2, -2, 0});
  }
  known_ = true;
}

std::string Painter::Paint(const TermScreen& wanted) {
  std::string out;
  if (!known_ || wanted.cols != cols_ || wanted.rows != rows_) {
    Start(wanted.cols, wanted.rows, out);
    cursorKnown_ = false;
  }
  using Look = TermScreen::CursorLook;
  // A cursor that is to go goes first, so that it is not seen moving about.
  if (wanted.cursor == Look::Hidden && (!cursorKnown_ || cursor_ != Look::Hidden)) {
    out += Unpadded(caps_.civis);
    cursor_ = Look::Hidden;
    cursorKnown_ = true;
  }
  // The cell under the cursor is written exactly: a terminal may draw the
  // cursor in the colour of its character.
  cursorCol_ = wanted.cursor == Look::Hidden ? -1 : wanted.cursorCol;
  cursorRow_ = wanted.cursor == Look::Hidden ? -1 : wanted.cursorRow;
  ScrollRows(wanted, out);
  for (int row = 0; row < rows_; ++row) PaintRow(wanted, row, out);
  // A cursor that cannot be hidden still waits where the program put it.
  if (wanted.cursor != Look::Hidden || caps_.civis.empty()) {
    out += MoveTo(st_, wanted.cursorCol, wanted.cursorRow);
    st_.col = wanted.cursorCol;
    st_.row = wanted.cursorRow;
    st_.placed = true;
    st_.wrapPending = false;
    if (wanted.cursor != Look::Hidden && (!cursorKnown_ || cursor_ != wanted.cursor)) {
      const std::string& look =
          wanted.cursor == Look::Block && !caps_.cvvis.empty() ? caps_.cvvis : caps_.cnorm;
      out += Unpadded(look);
      cursor_ = wanted.cursor;
      cursorKnown_ = true;
    }
  }
  return out;
}

// Rows that only moved up or down (a list scrolled by a line) are scrolled
// on the terminal, in a region of just those rows, as curses does, rather
// than written again: the one move that saves the most cells, if any.
void Painter::ScrollRows(const TermScreen& wanted, std::string& out) {
  if (caps_.csr.empty() || caps_.ind.empty() || caps_.ri.empty()) return;
  auto row = [&](const std::vector<TermCell>& cells, int r) { return cells.data() + r * cols_; };
  auto same = [&](int wantedRow, int shownRow) {
    return std::equal(row(wanted.cells, wantedRow), row(wanted.cells, wantedRow) + cols_,
                      row(shown_, shownRow));
  };
  auto changed = [&](int r) {
    int n = 0;
    for (int x = 0; x < cols_; ++x) n += !(row(wanted.cells, r)[x] == row(shown_, r)[x]);
    return n;
  };
  struct Move {
    int shift = 0, first = 0, last = -1, saved = 0;  // wanted rows first..last are shown rows + shift
  } best;
  for (int shift : {1, -1, 2, -2, 3, -3}) {
    int first = -1, saved = 0;
    for (int r = 0; r <= rows_; ++r) {
      bool inside = r < rows_ && r + shift >= 0 && r + shift < rows_ && same(r, r + shift);
      if (inside) {
        if (first < 0) first = r, saved = 0;
        saved += changed(r);
        continue;
      }
      if (first >= 0 && saved > best.saved) best = {shift, first, r - 1, saved};
      first = -1;
    }
  }
  // What scrolling costs: the region, the move to its edge, the lines, the
  // whole screen as the region again, and a cursor whose place is unknown.
  if (best.saved < 32) return;
  int top = best.shift > 0 ? best.first : best.first + best.shift;
  int bottom = best.shift > 0 ? best.last + best.shift : best.last;
  int lines = best.shift > 0 ? best.shift : -best.shift;
  if (!st_.penKnown) {
    out += sgr0_;
    st_.pen = Pen{};
    st_.penKnown = true;
  }
  out += Expand(caps_.csr, top, bottom);
  State unplaced;  // where the region leaves the cursor is not certain
  out += MoveTo(unplaced, 0, best.shift > 0 ? bottom : top);
  const std::string step = Unpadded(best.shift > 0 ? caps_.ind : caps_.ri);
  for (int i = 0; i < lines; ++i) out += step;
  out += Expand(caps_.csr, 0, rows_ - 1);
  st_.placed = false;
  // The lines that come in are blank, in the background erasing gives.
  TermCell blank{' ', st_.pen.fg, caps_.bce ? st_.pen.bg : std::int16_t(-1), 0};
  auto at = [&](int r) { return shown_.begin() + r * cols_; };
  if (best.shift > 0) {
    std::copy(at(top + lines), at(bottom + 1), at(top));
    std::fill(at(bottom + 1 - lines), at(bottom + 1), blank);
  } else {
    std::copy_backward(at(top), at(bottom + 1 - lines), at(bottom + 1));
    std::fill(at(top), at(top + lines), blank);
  }
}

bool Painter::Unwritable(int col, int row) const {
  // Writing the last cell of a terminal that wraps at once would scroll it.
  return caps_.am && !caps_.xenl && col == cols_ - 1 && row == rows_ - 1 &&
         (caps_.rmam.empty() || caps_.smam.empty());
}

void Painter::PaintRow(const TermScreen& wanted, int row, std::string& out) {
  const TermCell* want = &wanted.cells[static_cast<std::size_t>(row * cols_)];
  const TermCell* shown = &shown_[static_cast<std::size_t>(row * cols_)];
  auto differs = [&](int x) {
    bool exact = x == cursorCol_ && row == cursorRow_;
    return !(exact ? want[x] == shown[x] : Alike(want[x], shown[x])) && !Unwritable(x, row);
  };
  int x = 0;
  while (true) {
    while (x < cols_ && !differs(x)) ++x;
    if (x >= cols_) return;
    // The stretch to write: the changed cells, and the unchanged ones between
    // them where writing those again costs less than moving over them.
    int end = x + 1;
    while (true) {
      while (end < cols_ && differs(end)) ++end;
      int next = end;
      while (next < cols_ && !differs(next)) ++next;
      if (next >= cols_ || next - end > 8) break;
      State at = st_;
      at.col = x;
      at.row = row;
      at.placed = true;
      at.wrapPending = false;
      State over = at, jump = at;
      std::string viaGap, viaMove;
      WriteCells(wanted, row, x, next, over, viaGap, false);
      WriteCells(wanted, row, x, end, jump, viaMove, false);
      viaMove += MoveTo(jump, next, row);
      viaMove += PenTo(jump, Pen{want[next].fg, want[next].bg, want[next].attrs});
      viaGap += PenTo(over, Pen{want[next].fg, want[next].bg, want[next].attrs});
      if (viaGap.size() > viaMove.size()) break;
      end = next;
    }
    out += MoveTo(st_, x, row);
    st_.col = x;
    st_.row = row;
    st_.placed = true;
    st_.wrapPending = false;
    WriteCells(wanted, row, x, end, st_, out, true);
    x = end;
  }
}

bool Painter::Erasable(const TermCell& cell) const {
  // Erased cells take the background, not the reverse video.
  return cell.glyph == ' ' && (cell.attrs & ~TermCell::kBold) == 0 && (caps_.bce || cell.bg < 0);
}

void Painter::WriteCells(const TermScreen& wanted, int row, int from, int to, State& st,
                         std::string& out, bool commit) {
  const TermCell* want = &wanted.cells[static_cast<std::size_t>(row * cols_)];
  int x = from;
  while (x < to) {
    // A run of cells alike; the one under the cursor stands alone.
    bool underCursor = x == cursorCol_ && row == cursorRow_;
    int run = 1;
    if (!underCursor)
      while (x + run < to && Alike(want[x + run], want[x]) &&
             !(x + run == cursorCol_ && row == cursorRow_))
        ++run;
    // Blanks keep a bold pen.
    Pen pen{want[x].fg, want[x].bg, want[x].attrs};
    if (!underCursor && st.penKnown && want[x].glyph == ' ' &&
        Alike(want[x], TermCell{' ', st.pen.fg, st.pen.bg, st.pen.attrs}))
      pen = st.pen;
    out += PenTo(st, pen);
    st.pen = pen;
    st.penKnown = true;
    const TermCell c{want[x].glyph, pen.fg, pen.bg, pen.attrs};

    bool toEnd = x + run == cols_;
    bool erasedToEnd = toEnd && run > 1 && Erasable(c) && !el_.empty();
    if (toEnd && !erasedToEnd && row == rows_ - 1 && caps_.am && !caps_.xenl) {
      // The terminal's last cell, written with the margins off so it cannot scroll.
      if (run > 1) {
        run -= 1;
      } else {
        out += Unpadded(caps_.rmam);
        WriteGlyph(c, st, out);
        out += Unpadded(caps_.smam);
        if (commit) shown_[static_cast<std::size_t>(row * cols_ + x)] = c;
        st.col = x;
        st.wrapPending = false;
        x += 1;
        continue;
      }
    }

    // The cheapest of: the characters themselves, the first and "repeat",
    // or, for blanks, erasing them (to the end of the line, or n of them).
    int glyph = GlyphBytes(c);
    std::size_t plain = static_cast<std::size_t>(run * glyph);
    std::string repeat, erase;
    // A run that ends one before the last column leaves libvterm (and the
    // terminals built on it) waiting to wrap: its last character is written
    // as it is.
    int repeated = x + run == cols_ - 1 ? run - 1 : run;
    if (canRepeat_ && repeated > 1 && (glyph == 1 || !caps_.repOneByteOnly))
      repeat = RepeatTail(repeated - 1);
    toEnd = x + run == cols_;
    if (Erasable(c) && run > 1) {
      if (toEnd && !el_.empty()) {
        erase = el_;
      } else if (!caps_.ech.empty()) {
        erase = Cached(ech_, caps_.ech, run);
        if (x + run < to) {
          State after = st;
          after.col = x;
          erase += MoveTo(after, x + run, row);
        }
      }
    }
    std::size_t viaRepeat =
        repeat.empty() ? SIZE_MAX : glyph * (1 + run - repeated) + repeat.size();
    std::size_t viaErase = erase.empty() ? SIZE_MAX : erase.size();
    if (viaErase < plain && viaErase < viaRepeat) {
      out += erase;
      // The cursor stays where the erasing began, or was moved past the blanks.
      st.col = toEnd || x + run >= to ? x : x + run;
      st.wrapPending = false;
    } else if (viaRepeat < plain) {
      WriteGlyph(c, st, out);
      out += repeat;
      Advance(st, repeated - 1);
      if (repeated < run) WriteGlyph(c, st, out);
    } else {
      for (int i = 0; i < run; ++i) WriteGlyph(c, st, out);
    }
    if (commit)
      std::fill_n(shown_.begin() + row * cols_ + x, run, c);
    x += run;
  }
}

void Painter::WriteGlyph(const TermCell& cell, State& st, std::string& out) const {
  if (cell.attrs & TermCell::kLineDrawing)
    out += static_cast<char>(cell.glyph);
  else
    AppendUtf8(out, static_cast<char32_t>(cell.glyph));
  Advance(st, 1);
}

void Painter::Advance(State& st, int cells) const {
  if (cells <= 0) return;
  st.col += cells;
  if (st.col < cols_) return;
  // Past the last column: the cursor waits there, or wraps at once.
  if (!caps_.am) {
    st.col = cols_ - 1;
  } else if (caps_.xenl) {
    st.col = cols_ - 1;
    st.wrapPending = true;
  } else {
    st.col = 0;
    st.row += 1;
  }
}

std::string Painter::Horizontal(int from, int to) const {
  if (from == to) return {};
  std::string best, built;
  auto consider = [&](const std::string& s) {
    if (!s.empty() && (best.empty() || s.size() < best.size())) best = s;
  };
  consider(Cached(hpa_, caps_.hpa, to));
  int n = to > from ? to - from : from - to;
  const std::string& one = to > from ? cuf1_ : cub1_;
  consider(Cached(to > from ? cuf_ : cub_, to > from ? caps_.cuf : caps_.cub, n));
  std::string steps;
  if (!one.empty() && n <= 4) {
    for (int i = 0; i < n; ++i) steps += one;
    consider(steps);
  }
  if (to < from && !cr_.empty()) {
    built = cr_;
    if (to > 0) {
      std::string rest = Horizontal(0, to);
      built = rest.empty() ? std::string() : cr_ + rest;
    }
    consider(built);
  }
  return best;
}

std::string Painter::MoveTo(const State& st, int col, int row) const {
  if (st.placed && !st.wrapPending && st.col == col && st.row == row) return {};
  std::string best = Expand(caps_.cup, row, col);
  auto consider = [&](const std::string& s) {
    if (best.empty() || s.size() < best.size()) best = s;
  };
  if (col == 0 && row == 0 && !home_.empty()) consider(home_);
  if (!st.placed) return best;
  auto repeated = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  std::string fromLeft = col == 0 ? std::string() : Horizontal(0, col);
  bool reachLeft = col == 0 || !fromLeft.empty();
  // Along the row, when the cursor is not waiting to wrap.
  std::string along = st.wrapPending ? std::string() : Horizontal(st.col, col);
  bool canAlong = !st.wrapPending && (st.col == col || !along.empty());
  if (row == st.row) {
    if (canAlong && !along.empty()) consider(along);
    if (st.wrapPending && !cr_.empty() && reachLeft) consider(cr_ + fromLeft);
    return best;
  }
  int rowsDown = row - st.row;
  if (rowsDown > 0 && rowsDown <= 4 && !cud1_.empty()) {
    if (!cr_.empty() && reachLeft) consider(cr_ + repeated(cud1_, rowsDown) + fromLeft);
    if (canAlong) consider(repeated(cud1_, rowsDown) + along);
  }
  if (rowsDown < 0 && -rowsDown <= 4 && !cuu1_.empty() && canAlong)
    consider(repeated(cuu1_, -rowsDown) + along);
  if (canAlong) {
    const std::string& vpa = Cached(vpa_, caps_.vpa, row);
    if (!vpa.empty()) consider(vpa + along);
  }
  return best;
}

std::string Painter::PenTo(const State& st, const Pen& want) const {
  if (st.penKnown && st.pen == want) return {};
  auto code = [](const Pen& p) {
    return (static_cast<std::uint64_t>(p.fg + 1) & 0x1FF) |
           (static_cast<std::uint64_t>(p.bg + 1) & 0x1FF) << 9 |
           static_cast<std::uint64_t>(p.attrs & 7) << 18;
  };
  std::uint64_t key = code(want) | (st.penKnown ? (code(st.pen) | 1u << 21) : 0) << 22;
  auto found = penChanges_.find(key);
  if (found != penChanges_.end()) return found->second;
  return penChanges_[key] = BestPen(st, want);
}

std::string Painter::BestPen(const State& st, const Pen& want) const {
  bool wantBold = want.attrs & TermCell::kBold, wantRev = want.attrs & TermCell::kReverse,
       wantAcs = want.attrs & TermCell::kLineDrawing;
  auto setaf = [&](int c) { return Cached(setaf_, caps_.setaf, c); };
  auto setab = [&](int c) { return Cached(setab_, caps_.setab, c); };
  // Colours from `fg`, `bg` to the wanted ones; false when that cannot be done.
  auto colours = [&](int fg, int bg, std::string& out) {
    if ((fg != want.fg && want.fg < 0) || (bg != want.bg && want.bg < 0)) {
      if (op_.empty()) return false;
      out += op_;
      fg = bg = -1;
    }
    if (fg != want.fg) out += setaf(want.fg);
    if (bg != want.bg) out += setab(want.bg);
    return true;
  };
  std::string best;
  bool have = false;
  auto consider = [&](const std::string& s) {
    std::string merged = MergeSgr(s);
    if (!have || merged.size() < best.size()) best = std::move(merged);
    have = true;
  };
  // From the attributes there are, when none has to go.
  if (st.penKnown) {
    bool bold = st.pen.attrs & TermCell::kBold, rev = st.pen.attrs & TermCell::kReverse,
         acs = st.pen.attrs & TermCell::kLineDrawing;
    if ((!bold || wantBold) && (!rev || wantRev)) {
      std::string s;
      if (wantBold && !bold) s += bold_;
      if (wantRev && !rev) s += rev_;
      if (colours(st.pen.fg, st.pen.bg, s)) {
        if (wantAcs != acs) s += wantAcs ? smacs_ : rmacs_;
        consider(s);
      }
    }
  }
  // From nothing: everything off, then what is wanted.
  {
    std::string s = sgr0_;
    if (wantBold) s += bold_;
    if (wantRev) s += rev_;
    if (colours(-1, -1, s)) {
      if (wantAcs) s += smacs_;
      consider(s);
    }
  }
  // Or all attributes in one.
  if (!caps_.sgr.empty()) {
    std::string& all = sgrFor_[want.attrs & 7];
    if (all.empty())
      all = Expand(caps_.sgr, 0, 0, wantRev, 0, 0, wantBold, 0, 0, wantAcs);
    std::string s = all;
    if (colours(-1, -1, s)) consider(s);
  }
  return best;
}

}  // namespace nodapex
