// The painter's frame difference on any two screens: screen A painted, then
// screen B painted over it, must read in libvterm exactly as B painted on a
// blank terminal, cell by cell (the character, its colours, reverse, bold
// where a character shows it) and the cursor; and B painted on a blank
// terminal must read as the cells the painter was given. For the
// capabilities of xterm-256color, xterm, linux, vt100 and screen, the
// terminal types the program is tried under, and of st-256color and
// xterm-color (a reset that leaves the line-drawing set on) and ansi (a
// terminal that wraps at once, without a way to turn the margins off), in
// either locale, on terminals of 80 x 25, 80 x 24 and larger, and with some
// of their strings left out. libvterm waits to wrap, as tmux does, whatever
// the description says: on ansi it is such a terminal.
//
// What the second check holds for every pen change: each terminal reads two
// SGR sequences in a row as the one they are joined into.

#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <bitset>
#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "screen/grid.h"
#include "screen/tty/cell_looks.h"
#include "screen/tty/painter.h"
#include "screen/tty/term_caps.h"
#include "screen/tty/terminfo.h"

using namespace nodapex;

namespace {

// Eight, chosen by the first byte's three low bits.
constexpr const char* kTypes[] = {"xterm-256color", "xterm",       "linux",       "vt100",
                                  "screen",         "st-256color", "xterm-color", "ansi"};
static_assert(sizeof kTypes / sizeof *kTypes == 8);

struct Size {
  int cols, rows, left, top;
};
constexpr Size kSizes[] = {{80, 25, 0, 0}, {80, 24, 0, -1}, {100, 30, 10, 2}, {81, 26, 0, 0}};

// The descriptions, loaded once.
const TerminalCaps& CapsOf(int type) {
  static std::vector<TerminalCaps> caps = [] {
    std::vector<TerminalCaps> all;
    for (const char* name : kTypes) {
      FUZZ_CHECK(LoadTerminalDescription(STDERR_FILENO, name));
      all.push_back(CapsOfLoadedTerminal());
    }
    return all;
  }();
  return caps[static_cast<std::size_t>(type)];
}

// The characters whose Unicode glyph a UTF-8 locale does not give one
// column, as the terminal finds them.
std::bitset<256> NotSingleWidth() {
  static const std::bitset<256> marked = [] {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) return std::bitset<256>();
    return NotSingleWidthInLocale();
  }();
  return marked;
}

// The bytes with each sequence that sets or resets several private modes
// ("ESC [ ? 12 ; 25 h") as one sequence for each: libvterm 0.1 takes only
// the first mode of such a sequence, where the terminals take them all.
std::string OneModeEach(const std::string& bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t end = i + 3;
    bool modes = bytes.compare(i, 3, "\x1b[?") == 0;
    auto parameter = [&](char c) { return (c >= '0' && c <= '9') || c == ';'; };
    while (modes && end < bytes.size() && parameter(bytes[end])) ++end;
    if (!modes || end >= bytes.size() || (bytes[end] != 'h' && bytes[end] != 'l')) {
      out += bytes[i++];
      continue;
    }
    std::string params = bytes.substr(i + 3, end - i - 3);
    for (std::size_t from = 0; from <= params.size();) {
      std::size_t semicolon = std::min(params.find(';', from), params.size());
      out += "\x1b[?" + params.substr(from, semicolon - from) + bytes[end];
      from = semicolon + 1;
    }
    i = end + 1;
  }
  return out;
}

// A terminal emulated by libvterm.
class Emulated {
 public:
  Emulated(int cols, int rows, bool utf8) : vt_(vterm_new(rows, cols)), cols_(cols), rows_(rows) {
    vterm_set_utf8(vt_, utf8);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr, SetTermProp,
                                                    nullptr, nullptr, nullptr, nullptr};
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulated() { vterm_free(vt_); }
  Emulated(const Emulated&) = delete;
  Emulated& operator=(const Emulated&) = delete;

  void Write(const std::string& bytes) {
    std::string taken = OneModeEach(bytes);
    vterm_input_write(vt_, taken.data(), taken.size());
  }
  VTermScreenCell Cell(int col, int row) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool CursorVisible() const { return cursorVisible_; }
  int cols() const { return cols_; }
  int rows() const { return rows_; }

 private:
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Emulated*>(user)->cursorVisible_ = val->boolean != 0;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_;
  int cols_, rows_;
  bool cursorVisible_ = true;
};

// A colour as the painter numbers it: -1 for the terminal's default.
int Colour(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&c)) return -2;
  return c.indexed.idx;
}

std::uint32_t Glyph(const VTermScreenCell& cell) { return cell.chars[0] == 0 ? ' ' : cell.chars[0]; }

// What libvterm shows for each character of the line-drawing set.
std::uint32_t LineDrawingGlyph(std::uint32_t ch) {
  static const std::vector<std::uint32_t> glyphs = [] {
    std::vector<std::uint32_t> all(128, 0);
    for (int c = 32; c < 127; ++c) {
      Emulated scratch(2, 1, false);
      scratch.Write(std::string("\x1b(0") + static_cast<char>(c));
      all[static_cast<std::size_t>(c)] = Glyph(scratch.Cell(0, 0));
    }
    return all;
  }();
  return ch < 128 ? glyphs[ch] : 0;
}

// One cell as the terminal shows it, in the terms of a failure message.
std::string Described(const VTermScreenCell& cell) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "U+%04X fg %d bg %d%s%s", Glyph(cell), Colour(cell.fg, true),
                Colour(cell.bg, false), cell.attrs.reverse ? " reverse" : "", cell.attrs.bold ? " bold" : "");
  return buf;
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

[[noreturn]] void Fail(const char* what, int col, int row, const std::string& detail,
                       const std::vector<std::string>& painted) {
  std::fprintf(stderr, "%s at column %d, row %d (from 0): %s\n", what, col, row, detail.c_str());
  for (const std::string& bytes : painted) std::fprintf(stderr, "painted: %s\n", Escaped(bytes).c_str());
  std::abort();
}

// The two terminals show the same: every cell alike (bold counts only where
// a character shows it), the cursor where it is seen.
void ExpectSame(const Emulated& changed, const Emulated& fresh, bool cursorHideable,
                const std::vector<std::string>& painted) {
  for (int row = 0; row < fresh.rows(); ++row)
    for (int col = 0; col < fresh.cols(); ++col) {
      VTermScreenCell a = changed.Cell(col, row), b = fresh.Cell(col, row);
      bool same = Glyph(a) == Glyph(b) && Colour(a.fg, true) == Colour(b.fg, true) &&
                  Colour(a.bg, false) == Colour(b.bg, false) && a.attrs.reverse == b.attrs.reverse &&
                  (Glyph(a) == ' ' || a.attrs.bold == b.attrs.bold);
      if (!same)
        Fail("B over A differs from B alone", col, row, Described(a) + " against " + Described(b), painted);
    }
  if (changed.CursorVisible() != fresh.CursorVisible())
    Fail("the cursor's visibility differs", 0, 0, "", painted);
  VTermPos a = changed.Cursor(), b = fresh.Cursor();
  if ((fresh.CursorVisible() || !cursorHideable) && (a.row != b.row || a.col != b.col))
    Fail("the cursor's place differs", b.col, b.row,
         "at " + std::to_string(a.col) + "," + std::to_string(a.row), painted);
}

// The terminal shows the cells the painter was given, and its cursor: where
// it was put when it is shown, or where it cannot be hidden.
void ExpectWanted(const Emulated& shown, const TermScreen& wanted, bool cursorHideable,
                  const std::vector<std::string>& painted) {
  bool visible = wanted.cursor != TermScreen::CursorLook::Hidden;
  VTermPos at = shown.Cursor();
  if (cursorHideable && shown.CursorVisible() != visible)
    Fail(visible ? "the cursor is hidden" : "the cursor is shown", at.col, at.row, "", painted);
  if ((visible || !cursorHideable) && (at.col != wanted.cursorCol || at.row != wanted.cursorRow))
    Fail("the cursor is not where it was put", at.col, at.row,
         "put at " + std::to_string(wanted.cursorCol) + "," + std::to_string(wanted.cursorRow), painted);
  for (int row = 0; row < wanted.rows; ++row)
    for (int col = 0; col < wanted.cols; ++col) {
      const TermCell& want = wanted.At(col, row);
      VTermScreenCell got = shown.Cell(col, row);
      std::uint32_t glyph = want.attrs & TermCell::kLineDrawing ? LineDrawingGlyph(want.glyph)
                                                               : want.glyph;
      bool bold = want.attrs & TermCell::kBold, reverse = want.attrs & TermCell::kReverse;
      bool same = Glyph(got) == glyph && Colour(got.fg, true) == want.fg &&
                  Colour(got.bg, false) == want.bg && got.attrs.reverse == reverse &&
                  (glyph == ' ' || got.attrs.bold == bold);
      if (!same) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " against U+%04X fg %d bg %d attrs %d", glyph, want.fg, want.bg,
                      want.attrs);
        Fail("the terminal does not show what was painted", col, row, Described(got) + buf, painted);
      }
    }
}

// A character for the screen: most often one the program's screens use.
std::uint8_t Character(fuzz::FuzzInput& in) {
  static constexpr std::uint8_t kUsed[] = {' ', 'a', 'Z', '0', 196, 205, 179, 186, 218, 191, 192, 217,
                                           201, 187, 200, 188, 177, 176, 178, 219, 220, 223, 254, 249,
                                           250, 240, 251, 130, 164, 0, 255, 7, 24, 25, 16, 17};
  std::uint8_t b = in.Byte();
  return b < 128 ? kUsed[b % sizeof kUsed] : in.Byte();
}

// Changes the grid as the input says: rectangles filled, runs of text,
// single cells, rows moved up or down (as a list scrolls), the cursor.
void Change(Grid& g, fuzz::FuzzInput& in) {
  int ops = in.Byte() % 24;
  for (int op = 0; op < ops; ++op) {
    std::uint8_t kind = in.Byte() % 5;
    int col = 1 + in.Byte() % kScreenCols, row = 1 + in.Byte() % kScreenRows;
    if (kind == 0) {
      int right = std::min(kScreenCols, col + in.Byte() % kScreenCols);
      int bottom = std::min(kScreenRows, row + in.Byte() % kScreenRows);
      std::uint8_t ch = Character(in), attr = in.Byte();
      for (int r = row; r <= bottom; ++r)
        for (int c = col; c <= right; ++c) g.Put(c, r, ch, attr);
    } else if (kind == 1) {
      int length = in.Byte() % 40;
      std::uint8_t attr = in.Byte();
      for (int i = 0; i < length && col + i <= kScreenCols; ++i) g.Put(col + i, row, Character(in), attr);
    } else if (kind == 2) {
      g.Put(col, row, Character(in), in.Byte());
    } else if (kind == 3) {
      int bottom = std::min(kScreenRows, row + 2 + in.Byte() % kScreenRows);
      int shift = 1 + in.Byte() % 3;
      Grid before = g;
      for (int r = row; r <= bottom; ++r) {
        int from = shift & 1 ? r + (shift + 1) / 2 : r - shift / 2;
        if (from < row || from > bottom) continue;
        for (int c = 1; c <= kScreenCols; ++c) g.Put(c, r, before.At(c, from).ch, before.At(c, from).attr);
      }
    } else {
      std::uint8_t look = in.Byte();
      g.cursor = Cursor{col, row, (look & 1) != 0, look & 2 ? CursorShape::Block : CursorShape::Underline};
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  std::uint8_t flags = in.Byte();
  int type = flags & 7;
  bool utf8 = (flags / 8) & 1;
  const Size& sz = kSizes[(flags / 16) & 3];
  TerminalCaps caps = CapsOf(type);
  // What the terminal has shown it repeats: every character, or only those
  // of one byte, as tmux.
  caps.repeatsOneByte = true;
  caps.repeatsUtf8 = !((flags / 64) & 1);
  // libvterm takes ansi's way to the PC's line characters (SGR 11, another
  // font) for a font of its own and shows the letters: ansi is tried
  // without them.
  if (std::string_view(kTypes[type]) == "ansi") caps.smacs.clear();
  // And with some of the strings left out, as other descriptions lack them:
  // the painter finds its way with those that remain.
  if (flags & 128) {
    std::string* optional[] = {&caps.hpa, &caps.vpa, &caps.cuf, &caps.ech,
                               &caps.el,  &caps.rep, &caps.sgr, &caps.cr};
    std::uint8_t leftOut = in.Byte();
    for (int i = 0; i < 8; ++i)
      if (leftOut & (1 << i)) optional[i]->clear();
  }

  CellLooks looks(caps, utf8, utf8 ? NotSingleWidth() : std::bitset<256>());
  Grid a;
  Change(a, in);
  Grid b = a;
  Change(b, in);
  const TermScreen screenA = ScreenOf(a, looks, sz.cols, sz.rows, sz.left, sz.top);
  const TermScreen screenB = ScreenOf(b, looks, sz.cols, sz.rows, sz.left, sz.top);
  // The terminal as the program takes it: its line-drawing set enabled.
  const std::string enter = WithoutPadding(caps).enacs;

  Painter overA(caps);
  std::vector<std::string> painted = {enter + overA.Paint(screenA)};
  Emulated changed(sz.cols, sz.rows, utf8);
  changed.Write(painted[0]);
  ExpectWanted(changed, screenA, !caps.civis.empty(), painted);
  painted.push_back(overA.Paint(screenB));
  changed.Write(painted[1]);

  Painter alone(caps);
  std::string fresh = enter + alone.Paint(screenB);
  Emulated blank(sz.cols, sz.rows, utf8);
  blank.Write(fresh);

  ExpectWanted(blank, screenB, !caps.civis.empty(), {fresh});
  ExpectSame(changed, blank, !caps.civis.empty(), painted);
  return 0;
}
