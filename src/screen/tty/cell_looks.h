// How a code page 437 cell with a PC attribute is shown on this terminal:
// the glyph (Unicode in a UTF-8 locale, else ASCII and the line-drawing set,
// a block as a blank in its colour) and the colours (16, 8 with bright
// foregrounds as bold, or none, light backgrounds reversed).
//
//   CellLooks looks(caps, utf8);
//   TermScreen screen = ScreenOf(grid, looks, 80, 25);
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "screen/grid.h"
#include "screen/tty/term_caps.h"
#include "screen/tty/term_screen.h"

namespace nodapex {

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

// The characters whose Unicode glyph the current locale does not give one
// column, for CellLooks in a UTF-8 locale.
std::bitset<256> NotSingleWidthInLocale();

// The grid on a terminal of cols x rows: column 1, row 1 of the grid at
// terminal column `left`, row `top` (from 0, `top` -1 when the first row is
// not shown), the cells around it blank in the terminal's own colours.
TermScreen ScreenOf(const Grid& grid, const CellLooks& looks, int cols, int rows, int left = 0,
                    int top = 0);

}  // namespace nodapex
