#include "screen/tty/painter.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "screen/tty/terminfo.h"
#include "text/cp437.h"

namespace nodapex {

namespace {

// Unchanged cells between two changes of a row are written again when that
// costs less than moving over them; a gap longer than this is moved over
// without weighing it.
constexpr int kLongestGapRewritten = 8;
// Single steps (cuf1, cub1, cud1, cuu1) are weighed for moves of at most
// this many columns or rows.
constexpr int kMostSingleSteps = 4;
// Rows that moved are scrolled by at most this many lines, up or down...
constexpr int kMostLinesScrolled = 3;
// ...and only when that spares writing at least this many cells: scrolling
// costs the region, the move to its edge, the lines, the whole screen as the
// region again, and a cursor whose place is unknown.
constexpr int kLeastCellsScrollingSaves = 32;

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

// What a terminal's strings do to the characters it shows, as far as the
// line-drawing set goes: the sets designated as G0 and G1 (ESC ( c, ESC ) c;
// "0" the line-drawing one, "B" ASCII), which of the two is shown (SI, SO),
// and the font an SGR sequence chose (10 the primary one; 11 to 19 others,
// as ANSI consoles take the PC's line characters). SGR 0 is not taken to
// change the font: whether it does differs among terminals.
struct CharacterSets {
  char g0 = 'B', g1 = 'B';
  bool shifted = false;  // G1 shown
  int font = 10;
  friend bool operator==(const CharacterSets&, const CharacterSets&) = default;
};

CharacterSets After(CharacterSets sets, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\x0e') {
      sets.shifted = true;
    } else if (c == '\x0f') {
      sets.shifted = false;
    } else if (c == '\x1b' && i + 2 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
      (bytes[i + 1] == '(' ? sets.g0 : sets.g1) = bytes[i + 2];
      i += 2;
    } else if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      // A control sequence: parameters, then its final byte.
      std::size_t k = i + 2;
      std::vector<int> params(1, 0);
      while (k < bytes.size() && (bytes[k] < 0x40 || bytes[k] > 0x7e)) {
        if (bytes[k] >= '0' && bytes[k] <= '9')
          params.back() = std::min(params.back() * 10 + (bytes[k] - '0'), 1000);
        else if (bytes[k] == ';')
          params.push_back(0);
        ++k;
      }
      if (k < bytes.size() && bytes[k] == 'm')
        for (int p : params)
          if (p >= 10 && p <= 19) sets.font = p;
      i = k;
    }
  }
  return sets;
}

// The character sets with the line-drawing set on, and as rmacs leaves them.
struct LineDrawingStates {
  CharacterSets on, off;
};
LineDrawingStates LineDrawingSwitch(const TerminalCaps& plain) {
  CharacterSets on = After(After(CharacterSets{}, plain.enacs), plain.smacs);
  return {on, After(on, plain.rmacs)};
}

// Whether `bytes`, sent with the line-drawing set on, leave it as rmacs
// would: false where rmacs does nothing that is understood here, so that
// rmacs is sent.
bool EndsLineDrawing(const TerminalCaps& plain, std::string_view bytes) {
  LineDrawingStates s = LineDrawingSwitch(plain);
  return !(s.on == s.off) && After(s.on, bytes) == s.off;
}

// Whether `bytes`, sent with the line-drawing set off, turn it on as smacs would.
bool StartsLineDrawing(const TerminalCaps& plain, std::string_view bytes) {
  LineDrawingStates s = LineDrawingSwitch(plain);
  return !(s.on == s.off) && After(s.off, bytes) == s.on;
}

// Whether `bytes`, sent with the line-drawing set off, leave it off.
bool KeepsLineDrawingOff(const TerminalCaps& plain, std::string_view bytes) {
  LineDrawingStates s = LineDrawingSwitch(plain);
  return After(s.off, bytes) == s.off;
}

// A pen's attributes one by one.
struct Attributes {
  explicit Attributes(std::uint8_t attrs)
      : bold(attrs & TermCell::kBold), rev(attrs & TermCell::kReverse), acs(attrs & TermCell::kLineDrawing) {}
  bool bold, rev, acs;
};

}  // namespace

// The bytes of a pen change, put together from the strings of the
// description. Every terminal the program knows reads an SGR sequence
// (ESC [ parameters m) that follows another at once as the two joined into
// one, ESC [ 1 m ESC [ 37 m as ESC [ 1 ; 37 m, an empty parameter list
// standing for 0. So an SGR sequence is kept open until the next string
// shows whether another follows it: then it is written joined to that one,
// else as it came.
class Painter::PenBytes {
 public:
  void Add(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size()) {
      std::size_t end = SgrEnd(piece, i);
      if (end == 0) {
        Close();
        bytes_ += piece[i++];
        continue;
      }
      open_.emplace_back(piece.substr(i + 2, end - i - 3));
      i = end;
    }
  }
  std::string Take() {
    Close();
    return std::move(bytes_);
  }

 private:
  // Just past the SGR sequence at `i` (digits and ';' between ESC [ and m), or 0.
  static std::size_t SgrEnd(std::string_view s, std::size_t i) {
    if (s[i] != '\x1b' || i + 1 >= s.size() || s[i + 1] != '[') return 0;
    std::size_t k = i + 2;
    while (k < s.size() && ((s[k] >= '0' && s[k] <= '9') || s[k] == ';')) ++k;
    return k < s.size() && s[k] == 'm' ? k + 1 : 0;
  }
  void Close() {
    if (open_.empty()) return;
    bytes_ += "\x1b[";
    if (open_.size() == 1) {
      bytes_ += open_[0];
    } else {
      for (std::size_t n = 0; n < open_.size(); ++n) {
        if (n > 0) bytes_ += ';';
        bytes_ += open_[n].empty() ? std::string("0") : open_[n];
      }
    }
    bytes_ += 'm';
    open_.clear();
  }

  std::string bytes_;
  std::vector<std::string> open_;  // the parameters of the SGR sequences not yet written
};

Painter::Painter(TerminalCaps caps) : caps_(std::move(caps)), plain_(WithoutPadding(caps_)) {
  // "rep" repeats the character it is given; the part after that character
  // repeats the one just written, whatever it was (a UTF-8 one too).
  if (!caps_.rep.empty()) {
    std::string r = Expand(caps_.rep, 'x', 3);
    canRepeat_ = r.size() > 1 && r[0] == 'x' && r.find('x', 1) == std::string::npos;
  }
  // Many a reset (st's "\E[0m", the X11R6 xterm's "\E[m") leaves the
  // line-drawing set on: rmacs follows it then.
  resetEndsLineDrawing_ = plain_.smacs.empty() || EndsLineDrawing(plain_, plain_.sgr0);
  // Before the reset where that changes nothing, so that the reset's SGR
  // sequence can be joined to the colours after it.
  endBeforeReset_ = KeepsLineDrawingOff(plain_, plain_.sgr0);
  // One cell inserted before a character: the shortest of ich1, ich and
  // the character written in insert mode.
  bool insertMode = !plain_.smir.empty() && !plain_.rmir.empty();
  const std::pair<std::string, std::string> ways[] = {
      {plain_.ich1, ""}, {Expand(caps_.ich, 1), ""}, {insertMode ? plain_.smir : "", plain_.rmir}};
  for (const auto& [before, after] : ways) {
    if (before.empty()) continue;
    if (insertBefore_.empty() || before.size() + after.size() < insertBefore_.size() + insertAfter_.size()) {
      insertBefore_ = before;
      insertAfter_ = after;
    }
  }
}

// Every attribute off, the line-drawing set too.
std::string Painter::PenReset() const {
  if (resetEndsLineDrawing_) return plain_.sgr0;
  return endBeforeReset_ ? plain_.rmacs + plain_.sgr0 : plain_.sgr0 + plain_.rmacs;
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
  out += PenReset();
  st_ = State{};
  if (!caps_.clear.empty()) {
    out += plain_.clear;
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
    out += plain_.civis;
    cursor_ = Look::Hidden;
    cursorKnown_ = true;
  }
  // The cell under the cursor is written exactly: a terminal may draw the
  // cursor in the colour of its character.
  cursorCol_ = wanted.cursor == Look::Hidden ? -1 : wanted.cursorCol;
  cursorRow_ = wanted.cursor == Look::Hidden ? -1 : wanted.cursorRow;
  ScrollRows(BestScroll(wanted), out);
  for (int row = 0; row < rows_; ++row) PaintRow(wanted, row, out);
  ShowCursor(wanted, out);
  return out;
}

void Painter::ShowCursor(const TermScreen& wanted, std::string& out) {
  using Look = TermScreen::CursorLook;
  // A cursor that cannot be hidden still waits where the program put it.
  if (wanted.cursor == Look::Hidden && !caps_.civis.empty()) return;
  out += MoveTo(st_, wanted.cursorCol, wanted.cursorRow);
  st_.col = wanted.cursorCol;
  st_.row = wanted.cursorRow;
  st_.placed = true;
  st_.wrapPending = st_.justWrapped = false;
  if (wanted.cursor == Look::Hidden || (cursorKnown_ && cursor_ == wanted.cursor)) return;
  // The block is the normal cursor made very visible ("cvvis"), which shows
  // a hidden cursor on some terminals and only changes its look on others
  // (GNU screen): a cursor that may be hidden is first shown.
  bool block = wanted.cursor == Look::Block && !caps_.cvvis.empty();
  bool shown = cursorKnown_ && cursor_ != Look::Hidden;
  if (!block || !shown) out += plain_.cnorm;
  if (block) out += plain_.cvvis;
  cursor_ = wanted.cursor;
  cursorKnown_ = true;
}

// Rows that only moved up or down (a list scrolled by a line) are scrolled
// on the terminal, in a region of just those rows, rather than written
// again: the one move that saves the most cells, if any.
Painter::Scroll Painter::BestScroll(const TermScreen& wanted) const {
  Scroll best;
  if (caps_.csr.empty() || caps_.ind.empty() || caps_.ri.empty()) return best;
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
  for (int lines = 1; lines <= kMostLinesScrolled; ++lines)
    for (int shift : {lines, -lines}) {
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
  return best.saved < kLeastCellsScrollingSaves ? Scroll{} : best;
}

void Painter::ScrollRows(const Scroll& scroll, std::string& out) {
  if (scroll.shift == 0) return;
  int top = scroll.shift > 0 ? scroll.first : scroll.first + scroll.shift;
  int bottom = scroll.shift > 0 ? scroll.last + scroll.shift : scroll.last;
  int lines = scroll.shift > 0 ? scroll.shift : -scroll.shift;
  // The terminal fills the lines that come in with the background it erases
  // in: the pen's, where it has bce, else its own. Some (libvterm, and the
  // terminals built on it) use the whole pen, reverse video too; so the
  // pen is reset first, as curses does, unless only its colours are set on
  // a terminal that erases in them.
  const Pen none;
  if ((st_.pen.attrs & TermCell::kReverse) || (!caps_.bce && !(st_.pen == none))) {
    out += PenTo(st_, none);
    st_.pen = none;
  }
  out += Expand(caps_.csr, top, bottom);
  State unplaced;  // where the region leaves the cursor is not certain
  out += MoveTo(unplaced, 0, scroll.shift > 0 ? bottom : top);
  const std::string& step = scroll.shift > 0 ? plain_.ind : plain_.ri;
  for (int i = 0; i < lines; ++i) out += step;
  out += Expand(caps_.csr, 0, rows_ - 1);
  st_.placed = false;
  st_.justWrapped = false;
  // The lines that come in are blank, in the background erasing gives.
  TermCell blank{' ', st_.pen.fg, caps_.bce ? st_.pen.bg : std::int16_t(-1), 0};
  auto at = [&](int r) { return shown_.begin() + r * cols_; };
  if (scroll.shift > 0) {
    std::copy(at(top + lines), at(bottom + 1), at(top));
    std::fill(at(bottom + 1 - lines), at(bottom + 1), blank);
  } else {
    std::copy_backward(at(top), at(bottom + 1 - lines), at(bottom + 1));
    std::fill(at(top), at(top + lines), blank);
  }
}

// Writing the last cell of a terminal that wraps at once would scroll it.
bool Painter::LastCellWraps(int col, int row) const {
  return caps_.am && !caps_.xenl && col == cols_ - 1 && row == rows_ - 1;
}

// That last cell, when it can be neither erased (which never scrolls), nor
// written with the margins off, nor pushed into place by inserting a cell
// before it.
bool Painter::Unwritable(const TermCell& want, int col, int row) const {
  return LastCellWraps(col, row) && !(Erasable(want) && !plain_.el.empty()) && !MarginsGoOff() &&
         (insertBefore_.empty() || cols_ < 2);
}

// Whether the last cell is written as curses writes it where the margins
// stay on: one cell to the left, then pushed right by the cell that goes
// there, inserted before it.
bool Painter::LastCellInserted(const TermScreen& wanted) const {
  const TermCell& last = wanted.At(cols_ - 1, rows_ - 1);
  return LastCellWraps(cols_ - 1, rows_ - 1) && !MarginsGoOff() && !(Erasable(last) && !plain_.el.empty()) &&
         !insertBefore_.empty() && cols_ >= 2;
}

bool Painter::Differs(const TermScreen& wanted, int col, int row) const {
  const TermCell& want = wanted.cells[static_cast<std::size_t>(row * cols_ + col)];
  const TermCell& shown = shown_[static_cast<std::size_t>(row * cols_ + col)];
  bool same = UnderCursor(col, row) ? want == shown : Alike(want, shown);
  return !same && !Unwritable(want, col, row);
}

// Where a stretch from `col` begins: moved to, or, right after the last
// column of a terminal that wraps at once, there already for a character.
Painter::State Painter::StretchStart(int col, int row) const {
  State at = st_;
  at.justWrapped = st_.justWrapped && st_.col == col && st_.row == row;
  at.col = col;
  at.row = row;
  at.placed = true;
  at.wrapPending = false;
  return at;
}

void Painter::PaintRow(const TermScreen& wanted, int row, std::string& out) {
  int x = 0;
  while (true) {
    while (x < cols_ && !Differs(wanted, x, row)) ++x;
    if (x >= cols_) return;
    if (x == cols_ - 1 && row == rows_ - 1 && LastCellInserted(wanted)) x = cols_ - 2;
    int end = StretchEnd(wanted, row, x);
    State at = StretchStart(x, row);
    if (!at.justWrapped) out += MoveTo(st_, x, row);
    Emit(Cells(wanted, row, x, end, at), row, out);
    x = end;
  }
}

// The stretch to write from the changed cell `from`: the changed cells, and
// the unchanged ones between them where writing those again costs less than
// moving over them. Where it ends.
int Painter::StretchEnd(const TermScreen& wanted, int row, int from) const {
  const State at = StretchStart(from, row);
  int end = from + 1;
  while (true) {
    while (end < cols_ && Differs(wanted, end, row)) ++end;
    int next = end;
    while (next < cols_ && !Differs(wanted, next, row)) ++next;
    if (next >= cols_ || next - end > kLongestGapRewritten) return end;
    const TermCell& then = wanted.cells[static_cast<std::size_t>(row * cols_ + next)];
    const Pen pen{then.fg, then.bg, then.attrs};
    Writing over = Cells(wanted, row, from, next, at);
    Writing jump = Cells(wanted, row, from, end, at);
    std::size_t viaGap = over.bytes.size() + PenTo(over.after, pen).size();
    std::size_t viaMove =
        jump.bytes.size() + MoveTo(jump.after, next, row).size() + PenTo(jump.after, pen).size();
    if (viaGap > viaMove) return end;
    end = next;
  }
}

void Painter::Emit(const Writing& writing, int row, std::string& out) {
  out += writing.bytes;
  st_ = writing.after;
  for (const Run& run : writing.runs)
    std::fill_n(shown_.begin() + row * cols_ + run.from, run.count, run.cell);
}

Painter::Writing Painter::Cells(const TermScreen& wanted, int row, int from, int to, State st) const {
  Writing w;
  // The last cell inserted: first the cells before the two it takes.
  bool inserting = to == cols_ && row == rows_ - 1 && LastCellInserted(wanted);
  int stop = inserting ? cols_ - 2 : to;
  int x = from;
  while (x < stop) {
    Run run = RunAt(wanted, row, x, stop, st);
    const Pen pen{run.cell.fg, run.cell.bg, run.cell.attrs};
    w.bytes += PenTo(st, pen);
    st.pen = pen;
    if (LastCellWraps(x + run.count - 1, row)) {
      if (Erasable(run.cell) && !plain_.el.empty()) {
        // Erased to the end of the row, which never scrolls.
        if (st.justWrapped) w.bytes += MoveTo(st, x, row);
        w.bytes += plain_.el;
        st.col = x;
        st.wrapPending = st.justWrapped = false;
        w.runs.push_back(run);
        x += run.count;
        continue;
      }
      if (run.count > 1) {
        run.count -= 1;  // the last cell is written alone, next
      } else {
        // The terminal's last cell, written with the margins off so it
        // cannot scroll: the cursor stays on it.
        w.bytes += plain_.rmam;
        WriteGlyph(run.cell, st, w.bytes);
        w.bytes += plain_.smam;
        st.col = x;
        st.row = row;
        st.wrapPending = st.justWrapped = false;
        w.runs.push_back(run);
        x += 1;
        continue;
      }
    }
    WriteRun(run, row, stop, st, w.bytes);
    w.runs.push_back(run);
    x += run.count;
  }
  if (inserting) InsertLastCell(wanted, row, st, w);
  w.after = st;
  return w;
}

// The last two cells of the screen, the cursor on the first of them: the
// last one's character written there, the cursor moved back onto it, and
// the character of the first inserted before it, which pushes it into the
// last column without the cursor reaching that column.
void Painter::InsertLastCell(const TermScreen& wanted, int row, State& st, Writing& w) const {
  auto write = [&](int col, const std::string& before, const std::string& after) {
    Run run = RunAt(wanted, row, col, col + 1, st);
    const Pen pen{run.cell.fg, run.cell.bg, run.cell.attrs};
    w.bytes += PenTo(st, pen);
    st.pen = pen;
    w.bytes += before;
    WriteGlyph(run.cell, st, w.bytes);
    w.bytes += after;
    return run;
  };
  Run last = write(cols_ - 1, "", "");
  w.bytes += MoveTo(st, cols_ - 2, row);
  st.col = cols_ - 2;
  w.runs.push_back(write(cols_ - 2, insertBefore_, insertAfter_));
  w.runs.push_back(last);
}

// The run of cells alike from `x`, and the look it is written in; the cell
// under the cursor stands alone.
Painter::Run Painter::RunAt(const TermScreen& wanted, int row, int x, int to, const State& st) const {
  const TermCell* want = &wanted.cells[static_cast<std::size_t>(row * cols_)];
  bool underCursor = UnderCursor(x, row);
  int count = 1;
  if (!underCursor)
    while (x + count < to && Alike(want[x + count], want[x]) && !UnderCursor(x + count, row)) ++count;
  // Blanks keep a bold pen.
  Pen pen{want[x].fg, want[x].bg, want[x].attrs};
  if (!underCursor && want[x].glyph == ' ' &&
      Alike(want[x], TermCell{' ', st.pen.fg, st.pen.bg, st.pen.attrs}))
    pen = st.pen;
  return Run{x, count, TermCell{want[x].glyph, pen.fg, pen.bg, pen.attrs}};
}

bool Painter::Erasable(const TermCell& cell) const {
  // Erased cells take the background, not the reverse video.
  return cell.glyph == ' ' && (cell.attrs & ~TermCell::kBold) == 0 && (caps_.bce || cell.bg < 0);
}

// The run in the pen already set, the cheapest of three ways: the characters
// themselves, the first and "repeat", or, for blanks, erasing them.
void Painter::WriteRun(const Run& run, int row, int to, State& st, std::string& out) const {
  const TermCell& c = run.cell;
  const int x = run.from, count = run.count;
  int glyph = GlyphBytes(c);
  std::size_t plain = static_cast<std::size_t>(count * glyph);
  // A run that ends one before the last column leaves libvterm (and the
  // terminals built on it) waiting to wrap: its last character is written
  // as it is.
  int repeated = x + count == cols_ - 1 ? count - 1 : count;
  std::string repeat;
  if (canRepeat_ && repeated > 1 && (glyph == 1 ? caps_.repeatsOneByte : caps_.repeatsUtf8))
    repeat = RepeatTail(repeated - 1);
  std::string erase = EraseBytes(run, row, to, st);
  // Erasing right after the last column of a terminal that wraps at once
  // must be moved to: one that waits to wrap would erase the row before.
  if (!erase.empty() && st.justWrapped) erase = MoveTo(st, x, row) + erase;
  std::size_t viaRepeat = repeat.empty() ? SIZE_MAX : glyph * (1 + count - repeated) + repeat.size();
  std::size_t viaErase = erase.empty() ? SIZE_MAX : erase.size();
  if (viaErase < plain && viaErase < viaRepeat) {
    out += erase;
    // The cursor stays where the erasing began, or was moved past the blanks.
    st.col = x + count == cols_ || x + count >= to ? x : x + count;
    st.wrapPending = st.justWrapped = false;
  } else if (viaRepeat < plain) {
    WriteGlyph(c, st, out);
    out += repeat;
    Advance(st, repeated - 1);
    if (repeated < count) WriteGlyph(c, st, out);
  } else {
    for (int i = 0; i < count; ++i) WriteGlyph(c, st, out);
  }
}

// Blanks erased, to the end of the line or n of them, and the cursor moved
// past them where the stretch goes on; empty where they cannot be.
std::string Painter::EraseBytes(const Run& run, int row, int to, const State& st) const {
  if (!Erasable(run.cell) || run.count <= 1) return {};
  int past = run.from + run.count;
  if (past == cols_ && !plain_.el.empty()) return plain_.el;
  if (caps_.ech.empty()) return {};
  std::string erase = Cached(ech_, caps_.ech, run.count);
  if (past < to) {
    State after = st;
    after.col = run.from;
    after.justWrapped = false;
    erase += MoveTo(after, past, row);
  }
  return erase;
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
  st.justWrapped = false;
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
    st.justWrapped = true;
  }
}

std::string Painter::Horizontal(int from, int to) const {
  if (from == to) return {};
  std::string best;
  auto consider = [&](const std::string& s) {
    if (!s.empty() && (best.empty() || s.size() < best.size())) best = s;
  };
  consider(Cached(hpa_, caps_.hpa, to));
  int n = to > from ? to - from : from - to;
  const std::string& one = to > from ? plain_.cuf1 : plain_.cub1;
  consider(Cached(to > from ? cuf_ : cub_, to > from ? caps_.cuf : caps_.cub, n));
  if (!one.empty() && n <= kMostSingleSteps) {
    std::string steps;
    for (int i = 0; i < n; ++i) steps += one;
    consider(steps);
  }
  if (to < from && !plain_.cr.empty()) {
    std::string built = plain_.cr;
    if (to > 0) {
      std::string rest = Horizontal(0, to);
      built = rest.empty() ? std::string() : plain_.cr + rest;
    }
    consider(built);
  }
  return best;
}

std::string Painter::MoveTo(const State& st, int col, int row) const {
  if (st.justWrapped) {
    // Where the cursor is differs between terminals: only moves to a row
    // by its number, and always one.
    State unplaced = st;
    unplaced.placed = unplaced.justWrapped = false;
    std::string best = MoveTo(unplaced, col, row);
    const std::string& vpa = Cached(vpa_, caps_.vpa, row);
    std::string column = col == 0 ? plain_.cr : Cached(hpa_, caps_.hpa, col);
    if (col > 0 && !plain_.cr.empty()) {
      std::string fromLeft = Horizontal(0, col);
      if (!fromLeft.empty() && (column.empty() || plain_.cr.size() + fromLeft.size() < column.size()))
        column = plain_.cr + fromLeft;
    }
    if (!vpa.empty() && !column.empty() && vpa.size() + column.size() < best.size()) best = vpa + column;
    return best;
  }
  if (st.placed && !st.wrapPending && st.col == col && st.row == row) return {};
  std::string best = Expand(caps_.cup, row, col);
  auto consider = [&](const std::string& s) {
    if (best.empty() || s.size() < best.size()) best = s;
  };
  if (col == 0 && row == 0 && !plain_.home.empty()) consider(plain_.home);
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
    if (st.wrapPending && !plain_.cr.empty() && reachLeft) consider(plain_.cr + fromLeft);
    return best;
  }
  int rowsDown = row - st.row;
  if (rowsDown > 0 && rowsDown <= kMostSingleSteps && !plain_.cud1.empty()) {
    if (!plain_.cr.empty() && reachLeft) consider(plain_.cr + repeated(plain_.cud1, rowsDown) + fromLeft);
    if (canAlong) consider(repeated(plain_.cud1, rowsDown) + along);
  }
  if (rowsDown < 0 && -rowsDown <= kMostSingleSteps && !plain_.cuu1.empty() && canAlong)
    consider(repeated(plain_.cuu1, -rowsDown) + along);
  if (canAlong) {
    const std::string& vpa = Cached(vpa_, caps_.vpa, row);
    if (!vpa.empty()) consider(vpa + along);
  }
  return best;
}

std::string Painter::PenTo(const State& st, const Pen& want) const {
  if (st.pen == want) return {};
  auto code = [](const Pen& p) {
    return (static_cast<std::uint64_t>(p.fg + 1) & 0x1FF) |
           (static_cast<std::uint64_t>(p.bg + 1) & 0x1FF) << 9 |
           static_cast<std::uint64_t>(p.attrs & 7) << 18;
  };
  std::uint64_t key = code(want) | code(st.pen) << 21;
  auto found = penChanges_.find(key);
  if (found != penChanges_.end()) return found->second;
  return penChanges_[key] = BestPen(st, want);
}

// The shortest of the three ways that can make the change, the first of
// those alike.
std::string Painter::BestPen(const State& st, const Pen& want) const {
  std::string best;
  bool have = false;
  for (auto way : {&Painter::PenAdded, &Painter::PenAfterReset, &Painter::PenInOne}) {
    PenBytes s;
    if (!(this->*way)(st, want, s)) continue;
    std::string bytes = s.Take();
    if (!have || bytes.size() < best.size()) best = std::move(bytes);
    have = true;
  }
  return best;
}

bool Painter::PenAdded(const State& st, const Pen& want, PenBytes& out) const {
  const Attributes has(st.pen.attrs), wants(want.attrs);
  if ((has.bold && !wants.bold) || (has.rev && !wants.rev)) return false;
  if (wants.bold && !has.bold) out.Add(plain_.bold);
  if (wants.rev && !has.rev) out.Add(plain_.rev);
  if (!ColoursTo(st.pen.fg, st.pen.bg, want, out)) return false;
  if (wants.acs != has.acs) out.Add(wants.acs ? plain_.smacs : plain_.rmacs);
  return true;
}

bool Painter::PenAfterReset(const State& st, const Pen& want, PenBytes& out) const {
  const Attributes has(st.pen.attrs), wants(want.attrs);
  bool end = has.acs && !wants.acs && !resetEndsLineDrawing_;
  if (end && endBeforeReset_) out.Add(plain_.rmacs);
  out.Add(plain_.sgr0);
  if (end && !endBeforeReset_) out.Add(plain_.rmacs);
  if (wants.bold) out.Add(plain_.bold);
  if (wants.rev) out.Add(plain_.rev);
  if (!ColoursTo(-1, -1, want, out)) return false;
  if (wants.acs) out.Add(plain_.smacs);
  return true;
}

bool Painter::PenInOne(const State& st, const Pen& want, PenBytes& out) const {
  if (caps_.sgr.empty()) return false;
  const Attributes has(st.pen.attrs), wants(want.attrs);
  std::size_t look = want.attrs & 7;
  std::string& all = sgrFor_[look];
  if (all.empty()) {
    all = Expand(caps_.sgr, 0, 0, wants.rev, 0, 0, wants.bold, 0, 0, wants.acs);
    sgrSetsLineDrawing_[look] = plain_.smacs.empty() ||
                                (wants.acs ? StartsLineDrawing(plain_, all) : EndsLineDrawing(plain_, all));
  }
  out.Add(all);
  // An sgr that leaves the line-drawing set alone: smacs or rmacs after it.
  if (!sgrSetsLineDrawing_[look] && (wants.acs || has.acs))
    out.Add(wants.acs ? plain_.smacs : plain_.rmacs);
  return ColoursTo(-1, -1, want, out);
}

bool Painter::ColoursTo(int fg, int bg, const Pen& want, PenBytes& out) const {
  if ((fg != want.fg && want.fg < 0) || (bg != want.bg && want.bg < 0)) {
    if (plain_.op.empty()) return false;
    out.Add(plain_.op);
    fg = bg = -1;
  }
  if (fg != want.fg) out.Add(Cached(setaf_, caps_.setaf, want.fg));
  if (bg != want.bg) out.Add(Cached(setab_, caps_.setab, want.bg));
  return true;
}

}  // namespace nodapex
