// Writing the screen to a terminal: the bytes that turn one screen into the
// next, for terminal descriptions given as the terminfo strings of
// xterm-256color, linux and vt100.

#include "screen/tty/painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/tty/cell_looks.h"
#include "term_caps_fixture.h"

namespace nodapex {
namespace {

using testing::Linux;
using testing::Vt100;
using testing::Xterm256;

constexpr std::uint8_t kGrey = 0x07, kBar = 0x70;  // 7 on 0, 0 on 7

// A grid of blanks in 7 on 0, the cursor hidden, with `change` applied.
Grid GridWith(const std::function<void(Grid&)>& change = {}) {
  Grid g;
  g.cursor.visible = false;
  if (change) change(g);
  return g;
}

void Row(Grid& g, int row, int col1, int col2, std::uint8_t ch, std::uint8_t attr) {
  for (int c = col1; c <= col2; ++c) g.Put(c, row, ch, attr);
}

struct Term {
  explicit Term(TerminalCaps caps, bool utf8 = true) : looks(caps, utf8), painter(caps) {}
  std::string Paint(const Grid& g, int cols = 80, int rows = 25, int left = 0, int top = 0) {
    return painter.Paint(ScreenOf(g, looks, cols, rows, left, top));
  }
  CellLooks looks;
  Painter painter;
};

TEST(Painter, FirstPaintClearsAndErasesBlankRowsInTheirColour) {
  Term t(Xterm256());
  // Scrolling region, attributes off, clear, cursor off; then each row erased
  // in 7 on 0, one line feed down from the next.
  std::string rows;
  for (int r = 1; r < 25; ++r) rows += "\n\x1b[K";
  EXPECT_EQ(t.Paint(GridWith()),
            "\x1b[1;25r\x1b(B\x1b[m\x1b[H\x1b[2J\x1b[?25l\x1b[37;40m\x1b[K" + rows);
  EXPECT_EQ(t.Paint(GridWith()), "");  // nothing changed, nothing sent
}

TEST(Painter, SendsOnlyTheChangedCellsTheCheapestWay) {
  struct Case {
    const char* name;
    std::function<TerminalCaps()> caps;
    bool utf8;
    std::function<void(Grid&)> change;
    std::string bytes;
  } const cases[] = {
      {"a run of one character: the first, then repeat; the row by its number alone",
       Xterm256, true, [](Grid& g) { Row(g, 5, 1, 30, 196, Attr(15, 1)); },
       "\x1b[5d\x1b[97;44m─\x1b[29b"},
      {"a terminal that repeats only one-byte characters (tmux): a run of a "
       "UTF-8 one written out, a run of ASCII still repeated",
       [] {
         TerminalCaps c = Xterm256();
         c.repeatsUtf8 = false;
         return c;
       },
       true,
       [](Grid& g) {
         Row(g, 5, 1, 6, 196, Attr(15, 1));
         Row(g, 5, 7, 12, 'x', Attr(15, 1));
       },
       "\x1b[5d\x1b[97;44m──────x\x1b[5b"},
      {"a description with repeat, but a terminal that has not shown it repeats: "
       "every character",
       [] {
         TerminalCaps c = Xterm256();
         c.repeatsOneByte = c.repeatsUtf8 = false;
         return c;
       },
       true,
       [](Grid& g) {
         Row(g, 5, 1, 3, 196, Attr(15, 1));
         Row(g, 5, 4, 9, 'x', Attr(15, 1));
       },
       "\x1b[5d\x1b[97;44m───xxxxxx"},
      {"no repeat: every character, the line-drawing set by SO",
       Linux, false, [](Grid& g) { Row(g, 5, 1, 30, 196, Attr(15, 1)); },
       "\x1b[5d\x1b[1;44m\x0e" + std::string(30, 'q')},
      {"blanks to the end of the row: erased in their background",
       Xterm256, true, [](Grid& g) { Row(g, 10, 41, 80, ' ', kBar); },
       "\x1b[10;41H\x1b[30;47m\x1b[K"},
      {"blanks inside a row without repeat: erased, then a move past them",
       Linux, true,
       [](Grid& g) {
         Row(g, 3, 11, 30, ' ', kBar);
         g.Put(31, 3, 'X', kBar);
       },
       "\x1b[3;11H\x1b[30;47m\x1b[20X\x1b[31GX"},
      {"a short gap between changes is written again, a long one moved over",
       Xterm256, true,
       [](Grid& g) {
         g.Put(10, 3, 'A', kGrey);
         g.Put(13, 3, 'B', kGrey);
         g.Put(40, 3, 'C', kGrey);
       },
       "\x1b[3;10HA  B\x1b[40GC"},
      {"only the colour that changes",
       Xterm256, true,
       [](Grid& g) {
         g.Put(2, 2, 'A', Attr(14, 1));
         g.Put(3, 2, 'B', Attr(15, 1));
       },
       "\x1b[2;2H\x1b[93;44mA\x1b[97mB"},
      {"bold off: attributes off and the colours again, as one sequence",
       Linux, true,
       [](Grid& g) {
         g.Put(2, 2, 'A', Attr(15, 1));
         g.Put(3, 2, 'B', Attr(7, 1));
       },
       "\x1b[2;2H\x1b[1;44mA\x1b[m\x0f\x1b[37;44mB"},
      {"a run ending one before the last column ends with the character itself",
       Xterm256, true, [](Grid& g) { Row(g, 5, 2, 79, 196, Attr(15, 1)); },
       "\x1b[5;2H\x1b[97;44m─\x1b[76b─"},
      {"a terminal without colours: light backgrounds reversed, padding left out; "
       "the cursor it cannot hide back in its place",
       Vt100, true, [](Grid& g) { Row(g, 25, 1, 3, ' ', kBar); },
       "\x1b[25;1H\x1b[7m   \x1b[H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Term t(c.caps(), c.utf8);
    t.Paint(GridWith());
    EXPECT_EQ(t.Paint(GridWith(c.change)), c.bytes);
  }
}

TEST(Painter, CursorIsPlacedAndShownAfterTheCells) {
  Term t(Xterm256());
  t.Paint(GridWith());
  Grid g = GridWith([](Grid& g) { g.Put(5, 5, 'A', kGrey); });
  g.cursor = Cursor{10, 8, true, CursorShape::Underline};
  EXPECT_EQ(t.Paint(g), "\x1b[5;5HA\x1b[8;10H\x1b[?12l\x1b[?25h");
  g.cursor.col = 11;
  EXPECT_EQ(t.Paint(g), "\x1b[C");  // moved only
  g.cursor.shape = CursorShape::Block;
  EXPECT_EQ(t.Paint(g), "\x1b[?12;25h");
  g.cursor.visible = false;
  EXPECT_EQ(t.Paint(g), "\x1b[?25l");
}

TEST(Painter, ForgetAndAnotherSizeDrawEverythingAgain) {
  Term t(Xterm256());
  Grid g = GridWith([](Grid& g) { Row(g, 1, 1, 80, 177, kGrey); });
  std::string first = t.Paint(g);
  t.painter.Forget();
  EXPECT_EQ(t.Paint(g), first);
  // Centred in 100 x 30: the grid from column 11, row 3, the margin in the
  // terminal's own colours, left as cleared.
  std::string wide = t.Paint(g, 100, 30, 10, 2);
  EXPECT_EQ(wide.rfind("\x1b[1;30r\x1b(B\x1b[m\x1b[H\x1b[2J", 0), 0u) << wide;
  EXPECT_NE(wide.find("\x1b[3;11H\x1b[37;40m▒\x1b[79b"), std::string::npos) << wide;
}

// A list of rows moved by one, as a pick list scrolls: scrolled on the
// terminal, only the row that comes in written.
TEST(Painter, RowsThatMovedAreScrolled) {
  // Thirty letters, none the same as in the item before.
  auto item = [](int n) {
    std::string s;
    for (int i = 0; i < 30; ++i) s += static_cast<char>('a' + (n * 7 + i * 3) % 26);
    return s;
  };
  auto items = [&](int from) {
    return GridWith([&](Grid& g) {
      for (int r = 5; r <= 20; ++r)
        for (int i = 0; i < 30; ++i)
          g.Put(10 + i, r, static_cast<std::uint8_t>(item(from + r - 5)[static_cast<std::size_t>(i)]), kGrey);
    });
  };
  struct Case {
    const char* name;
    int to;  // the first item shown after
    std::string bytes;
  } const cases[] = {
      {"up: a line feed at the region's foot", 11, "\x1b[5;20r\x1b[20;1H\n\x1b[1;25r\x1b[20;10H" + item(26)},
      {"down: a reverse line feed at its head", 9, "\x1b[5;20r\x1b[5;1H\x1bM\x1b[1;25r\x1b[5;10H" + item(9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalCaps caps = Xterm256();
    caps.ind = "\n";
    caps.ri = "\x1bM";
    Term t(caps);
    t.Paint(items(10));
    EXPECT_EQ(t.Paint(items(c.to)), c.bytes);
  }
}

TEST(Painter, LastCellOfATerminalThatWrapsAtOnce) {
  TerminalCaps caps = Xterm256();
  caps.xenl = false;
  Grid g = GridWith([](Grid& g) { g.Put(80, 25, 'Z', kGrey); });
  {
    Term t(caps);
    t.Paint(GridWith());
    EXPECT_EQ(t.Paint(g), "\x1b[80G\x1b[?7lZ\x1b[?7h");  // margins off around it
  }
  caps.rmam.clear();
  Term t(caps);
  t.Paint(GridWith());
  EXPECT_EQ(t.Paint(g), "");  // it would scroll the screen: left alone
}

}  // namespace
}  // namespace nodapex
