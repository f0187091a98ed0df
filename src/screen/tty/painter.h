// The frame difference: what the terminal shows, and the bytes that turn it
// into what is wanted, written with the cheapest strings of the terminal's
// description.
//
//   Painter painter(caps);
//   write(fd, painter.Paint(ScreenOf(grid, looks, 80, 25)));  // clears, writes all
//   write(fd, painter.Paint(ScreenOf(next, looks, 80, 25)));  // only what changed
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "screen/tty/term_caps.h"
#include "screen/tty/term_screen.h"

namespace nodapex {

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
  // Where the terminal's cursor and pen are.
  struct State {
    int col = 0, row = 0;
    bool placed = false;       // the cursor's position is known
    bool wrapPending = false;  // written in the last column, not yet wrapped
    // Written in the last column of a terminal that wraps at once, and
    // nothing since: the cursor is at the start of the next row, or, on a
    // terminal that waits to wrap all the same (tmux, libvterm), still in
    // that column. Either way the next character goes to the next row, but
    // a move from here must be absolute, and erasing must be moved to.
    bool justWrapped = false;
    // Known from the first paint on, which sets every attribute off.
    Pen pen;
  };
  // Cells of a row written alike, as the terminal then shows them.
  struct Run {
    int from = 0, count = 0;
    TermCell cell;
  };
  // The cheapest bytes for a stretch of a row, the state they leave, and
  // the cells they write.
  struct Writing {
    std::string bytes;
    State after;
    std::vector<Run> runs;
  };
  // Rows first..last of the wanted screen are rows first + shift.. of the
  // shown one; `saved` cells need not be written again if it is scrolled.
  struct Scroll {
    int shift = 0, first = 0, last = -1, saved = 0;
  };

  void Start(int cols, int rows, std::string& out);
  void ShowCursor(const TermScreen& wanted, std::string& out);
  Scroll BestScroll(const TermScreen& wanted) const;
  void ScrollRows(const Scroll& scroll, std::string& out);
  void PaintRow(const TermScreen& wanted, int row, std::string& out);
  int StretchEnd(const TermScreen& wanted, int row, int from) const;
  Writing Cells(const TermScreen& wanted, int row, int from, int to, State st) const;
  void Emit(const Writing& writing, int row, std::string& out);
  Run RunAt(const TermScreen& wanted, int row, int x, int to, const State& st) const;
  void WriteRun(const Run& run, int row, int to, State& st, std::string& out) const;
  std::string EraseBytes(const Run& run, int row, int to, const State& st) const;
  void WriteGlyph(const TermCell& cell, State& st, std::string& out) const;
  std::string MoveTo(const State& st, int col, int row) const;
  std::string Horizontal(int from, int to) const;
  // The bytes of a pen change, its SGR sequences joined.
  class PenBytes;
  std::string PenTo(const State& st, const Pen& want) const;
  std::string BestPen(const State& st, const Pen& want) const;
  // The ways BestPen weighs, each false where it cannot make the change:
  // the attributes wanted added to those there are, when none has to go;
  // everything off, then what is wanted; all attributes in one ("sgr").
  bool PenAdded(const State& st, const Pen& want, PenBytes& out) const;
  bool PenAfterReset(const State& st, const Pen& want, PenBytes& out) const;
  bool PenInOne(const State& st, const Pen& want, PenBytes& out) const;
  // The colours from `fg`, `bg` to the wanted ones.
  bool ColoursTo(int fg, int bg, const Pen& want, PenBytes& out) const;
  void Advance(State& st, int cells) const;
  bool Differs(const TermScreen& wanted, int col, int row) const;
  bool UnderCursor(int col, int row) const { return col == cursorCol_ && row == cursorRow_; }
  bool Erasable(const TermCell& cell) const;
  bool Unwritable(const TermCell& want, int col, int row) const;
  bool LastCellWraps(int col, int row) const;
  bool MarginsGoOff() const { return !plain_.rmam.empty() && !plain_.smam.empty(); }
  bool LastCellInserted(const TermScreen& wanted) const;
  State StretchStart(int col, int row) const;
  void InsertLastCell(const TermScreen& wanted, int row, State& st, Writing& w) const;
  std::string PenReset() const;
  std::string RepeatTail(int more) const;

  // A parameterised string, expanded once for each parameter asked for.
  const std::string& Cached(std::vector<std::string>& cache, const std::string& cap, int n) const;

  TerminalCaps caps_;   // as the description has them, for expanding
  TerminalCaps plain_;  // without padding, as the strings without parameters are sent
  mutable std::vector<std::string> setaf_, setab_, hpa_, vpa_, cuf_, cub_, ech_, repeatTail_;
  mutable std::array<std::string, 8> sgrFor_;  // by bold, reverse, line drawing
  // Whether sgrFor_ leaves the line-drawing set as asked: off by bold and
  // reverse, on by those and line drawing.
  mutable std::array<bool, 8> sgrSetsLineDrawing_{};
  bool resetEndsLineDrawing_ = true;  // sgr0 does what rmacs does
  bool endBeforeReset_ = true;        // rmacs may go before sgr0, which keeps it off
  // The shortest way to insert one cell before a character: what comes
  // before it (ich1, ich or smir) and after it (rmir); empty where none.
  std::string insertBefore_, insertAfter_;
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
