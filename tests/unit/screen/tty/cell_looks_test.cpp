// What each code page 437 cell with a PC attribute looks like on each kind
// of terminal: its colours, its glyph, a block without a glyph to send.

#include "screen/tty/cell_looks.h"

#include <gtest/gtest.h>

#include <bitset>

#include "term_caps_fixture.h"

namespace nodapex {
namespace {

using testing::Vt100;
using testing::Xterm256;

constexpr std::uint8_t kGrey = 0x07, kBar = 0x70;  // 7 on 0, 0 on 7

TEST(CellLooks, ColoursAndGlyphsOnEachKindOfTerminal) {
  TerminalCaps eight = Xterm256();
  eight.colours = 8;
  struct Case {
    const char* name;
    TerminalCaps caps;
    bool utf8;
    Cell cell;
    TermCell look;
  } const cases[] = {
      {"16 colours", Xterm256(), true, {'A', Attr(14, 1)}, {'A', 11, 4, 0}},
      {"8 colours: bright as bold", eight, true, {'A', Attr(14, 1)}, {'A', 3, 4, TermCell::kBold}},
      {"8 colours: dark backgrounds only", eight, true, {'A', Attr(0, 12)}, {'A', 0, 1, 0}},
      {"no colours: light background reversed", Vt100(), true, {' ', kBar}, {' ', -1, -1, TermCell::kReverse}},
      {"no colours: bright foreground bold", Vt100(), true, {'A', Attr(15, 4)}, {'A', -1, -1, TermCell::kBold}},
      {"Unicode", Xterm256(), true, {177, kGrey}, {0x2592, 7, 0, 0}},
      {"line drawing", Xterm256(), false, {177, kGrey}, {'a', 7, 0, TermCell::kLineDrawing}},
      {"not in the line-drawing set: ASCII", Vt100(), false, {176, kGrey}, {'#', -1, -1, 0}},
      {"no block to send: ■ stays #", Xterm256(), false, {254, kGrey}, {'#', 7, 0, 0}},
      {"█ without Unicode: a blank on its colour", Xterm256(), false, {219, Attr(12, 4)}, {' ', 9, 9, 0}},
      {"▀ on 8 colours", eight, false, {223, Attr(14, 1)}, {' ', 3, 3, 0}},
      {"█ without colours: reversed", Vt100(), false, {219, Attr(8, 0)}, {' ', -1, -1, TermCell::kReverse}},
      {"█ on a reversed cell: plain", Vt100(), false, {219, Attr(0, 7)}, {' ', -1, -1, 0}},
      {"█ in Unicode", Xterm256(), true, {219, Attr(12, 4)}, {0x2588, 9, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TermCell got = CellLooks(c.caps, c.utf8).Look(c.cell);
    EXPECT_EQ(got.glyph, c.look.glyph);
    EXPECT_EQ(got.fg, c.look.fg);
    EXPECT_EQ(got.bg, c.look.bg);
    EXPECT_EQ(got.attrs, c.look.attrs);
  }
  // A glyph the locale makes wider than one column: its ASCII form.
  std::bitset<256> wide;
  wide[196] = true;
  EXPECT_EQ(CellLooks(Xterm256(), true, wide).Look({196, kGrey}).glyph, static_cast<std::uint32_t>('-'));
}

}  // namespace
}  // namespace nodapex
