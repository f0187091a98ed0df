// Writing the screen to the terminal ourselves, as tmux's tty.c does: the
// cells as this terminal can show them, and the bytes that turn what it shows
// into what is wanted, through the strings of its description.
//
//   Painter painter(caps);
//   write(fd, painter.Paint(ScreenOf(grid, looks, 80, 25)));  // clears, writes all
//   write(fd, painter.Paint(ScreenOf(next, looks, 80, 25)));  // only what changed
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "screen/grid.h"

namespace nodapex {

// What the program asks of a terminal, from its description: the strings as
// they stand there, '%' parameters unexpanded; empty where it has none.
struct TerminalCaps {
  // Cursor motion.
  std::string cup, hpa, vpa, cuf, cuf1, cub, cub1, cud1, cuu1, cr, home;
  // Scrolling: the region, and a line up ("ind", at its foot) or down ("ri", at its head).
  std::string csr, ind, ri;
  // Writing and erasing: a run of one character, blanks, the screen.
  std::string rep, ech, el, clear, rmam, smam;
  // Attributes and colours.
  std::string sgr0, sgr, bold, rev, setaf, setab, op;
  // The line-drawing set, and the characters it has ("acsc").
  std::string smacs, rmacs, acsc;
  // The cursor's look.
  std::string civis, cnorm, cvvis;
  int colours = 0;
  // "rep" repeats only a character of one byte: tmux and GNU screen, whatever
  // TERM says, ignore it after a UTF-8 character.
  bool repOneByteOnly = false;
  bool bce = false;   // erasing fills with the current background
  bool am = false;    // writing the last column wraps...
  bool xenl = false;  // ...only when the next character comes
};

// The capabilities of the description LoadTerminalDescription loaded.
TerminalCaps CapsOfLoadedTerminal();

// One cell as the terminal shows it.
struct TermCell {
  static constexpr std::uint8_t kBold = 1, kReverse = 2, kLineDrawing = 4;
  std::uint32_t glyph = ' ';  // Unicode in a UTF-8 locale; else the byte sent
  std::int16_t fg = -1, bg = -1;  // the terminal's colour numbers, -1 its default
  std::uint8_t attrs = 0;
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

// How the 16 PC colours and the code page 437 characters look on a terminal:
// 16 colours, 8 with bright foregrounds as bold, or none (light backgrounds
// reversed); Unicode in a UTF-8 locale, else ASCII and the line-drawing set.
class CellLooks {
 public:
  enum class Palette : std::uint8_t { Sixteen, Eight, Mono };
  // `notSingleWidth` marks characters whose Unicode glyph the locale does not
  // give one column: they are shown as on a terminal without Unicode.
  CellLooks(const TerminalCaps& caps, bool utf8, std::bitset<256> notSingleWidth = {});
  TermCell Look(Cell cell) const;
  Palette palette() const { return palette_; }

 private:
  Palette palette_;
  std::array<TermCell, 256> glyphs_;  // the glyph part; attrs kLineDrawing only
  std::array<TermCell, 256> pens_;    // the colour part of each attribute byte
  std::array<TermCell, 256> blocks_;  // a blank in each attribute's foreground
  std::bitset<256> asBlock_;          // drawn as blocks_ (no block glyph to send)
};

// A terminal's worth of cells and its cursor, columns and rows from 0.
struct TermScreen {
  enum class CursorLook : std::uint8_t { Hidden, Normal, Block };
  TermScreen(int cols, int rows) : cols(cols), rows(rows), cells(static_cast<std::size_t>(cols * rows)) {}
  TermCell& At(int col, int row) { return cells[static_cast<std::size_t>(row * cols + col)]; }
  const TermCell& At(int col, int row) const { return cells[static_cast<std::size_t>(row * cols + col)]; }
  int cols, rows;
  std::vector<TermCell> cells;
  int cursorCol = 0, cursorRow = 0;
  CursorLook cursor = CursorLook::Hidden;
};

// The grid on a terminal of cols x rows: column 1, row 1 of the grid at
// terminal column `left`, row `top` (from 0, `top` -1 when the first row is
// not shown), the cells around it blank in the terminal's own colours.
TermScreen ScreenOf(const Grid& grid, const CellLooks& looks, int cols, int rows, int left = 0,
                    int top = 0);

// Knows what the terminal shows and writes the difference. The first Paint,
// and the first after Forget or a change of size, sets the pen back, clears
// the screen and writes every cell that is not blank in the default colours.
// The terminal's output is not translated: a line feed only goes down.
class Painter {
 public:
  explicit Painter(TerminalCaps caps);
  std::string Paint(const TermScreen& wanted);
  // Something else has written to the terminal: nothing it shows is known.
  void Forget() { known_ = false; }

 private:
  struct Pen {
    std::int16_t fg = -1, bg = -1;
    std::uint8_t attrs = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  struct State {
    int col = 0, row = 0;
    bool placed = false;       // the cursor's position is known
    bool wrapPending = false;  // written in the last column, not yet wrapped
    Pen pen;
    bool penKnown = false;
  };

  void Start(int cols, int rows, std::string& out);
  void ScrollRows(const TermScreen& wanted, std::string& out);
  void PaintRow(const TermScreen& wanted, int row, std::string& out);
  void WriteCells(const TermScreen& wanted, int row, int from, int to, State& st, std::string& out,
                  bool commit);
  void WriteGlyph(const TermCell& cell, State& st, std::string& out) const;
  std::string MoveTo(const State& st, int col, int row) const;
  std::string Horizontal(int from, int to) const;
  std::string PenTo(const State& st, const Pen& want) const;
  void Advance(State& st, int cells) const;
  bool Erasable(const TermCell& cell) const;
  bool Unwritable(int col, int row) const;
  std::string RepeatTail(int more) const;

  // A parameterised string, expanded once for each parameter asked for.
  const std::string& Cached(std::vector<std::string>& cache, const std::string& cap, int n) const;
  std::string BestPen(const State& st, const Pen& want) const;

  TerminalCaps caps_;
  // The strings without parameters, and those for the pen, expanded.
  std::string sgr0_, bold_, rev_, smacs_, rmacs_, op_, cr_, cud1_, cuu1_, cuf1_, cub1_, home_, el_;
  mutable std::vector<std::string> setaf_, setab_, hpa_, vpa_, cuf_, cub_, ech_, repeatTail_;
  mutable std::array<std::string, 8> sgrFor_;  // by bold, reverse, line drawing
  mutable std::unordered_map<std::uint64_t, std::string> penChanges_;
  bool canRepeat_ = false;
  bool known_ = false;
  int cols_ = 0, rows_ = 0;
  std::vector<TermCell> shown_;
  State st_;
  int cursorCol_ = -1, cursorRow_ = -1;  // the visible cursor's cell, being painted
  TermScreen::CursorLook cursor_ = TermScreen::CursorLook::Hidden;
  bool cursorKnown_ = false;
};

}  // namespace nodapex
