// The 80 x 25 text screen: code page 437 characters with PC attributes, and the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace nodapex {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

// A PC attribute byte: 16 x background + foreground.
inline std::uint8_t Attr(int fg, int bg) { return static_cast<std::uint8_t>(((bg & 15) << 4) | (fg & 15)); }

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { Underline, Block };

struct Cursor {
  int col = 1, row = 1;
  bool visible = true;
  CursorShape shape = CursorShape::Underline;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

class Grid {
 public:
  // Columns and rows count from 1; positions outside the screen are ignored.
  Cell& At(int col, int row) { return cells_[Index(col, row)]; }
  const Cell& At(int col, int row) const { return cells_[Index(col, row)]; }
  static bool Inside(int col, int row) {
    return col >= 1 && col <= kScreenCols && row >= 1 && row <= kScreenRows;
  }
  void Put(int col, int row, std::uint8_t ch, std::uint8_t attr) {
    if (Inside(col, row)) At(col, row) = Cell{ch, attr};
  }
  void Clear();

  Cursor cursor;

  // The characters of a rectangle as UTF-8 text, a line each ending in "\n".
  std::string Dump(int x1, int y1, int x2, int y2) const;
  std::string Dump() const { return Dump(1, 1, kScreenCols, kScreenRows); }
  // One row's characters from col1 to col2 as UTF-8.
  std::string Row(int row, int col1 = 1, int col2 = kScreenCols) const;

  friend bool operator==(const Grid&, const Grid&) = default;

 private:
  static int Index(int col, int row) { return (row - 1) * kScreenCols + (col - 1); }
  std::array<Cell, kScreenCols * kScreenRows> cells_{};
};

}  // namespace nodapex
