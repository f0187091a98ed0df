// The screen in the terminal's own terms: each cell as the terminal shows
// it, and the cursor. CellLooks makes one from the grid; the Painter turns
// what the terminal shows into it.
#pragma once

#include <cstdint>
#include <vector>

namespace nodapex {

// One cell as the terminal shows it.
struct TermCell {
  static constexpr std::uint8_t kBold = 1, kReverse = 2, kLineDrawing = 4;
  std::uint32_t glyph = ' ';  // Unicode in a UTF-8 locale; else the byte sent
  std::int16_t fg = -1, bg = -1;  // the terminal's colour numbers, -1 its default
  std::uint8_t attrs = 0;
  friend bool operator==(const TermCell&, const TermCell&) = default;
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

}  // namespace nodapex
