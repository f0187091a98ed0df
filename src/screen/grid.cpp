/*
 * Blanks the screen and reads it back as UTF-8, Dump joining what Row gives.
 */
#include "screen/grid.h"

#include "text/cp437.h"

namespace nodapex {

void Grid::Clear() {
  cells_.fill(Cell{' ', 0x07});
  cursor.col = cursor.row = 1;
}

std::string Grid::Row(int row, int col1, int col2) const {
  std::string out;
  for (int c = col1; c <= col2; ++c)
    if (Inside(c, row)) AppendUtf8(out, Cp437ToUnicode(At(c, row).ch));
  return out;
}

std::string Grid::Dump(int x1, int y1, int x2, int y2) const {
  std::string out;
  // A row outside the screen still adds its "\n", as an empty line.
  for (int r = y1; r <= y2; ++r) out += Row(r, x1, x2) + "\n";
  return out;
}

}  // namespace nodapex
