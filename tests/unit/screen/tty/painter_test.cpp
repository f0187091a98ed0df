// Writing the screen to a terminal: the bytes that turn one screen into the
// next, for terminal descriptions given as the terminfo strings of
// xterm-256color, linux and vt100.

#include "screen/tty/painter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

#include "screen/tty/cell_looks.h"
#include "screen/tty/terminfo.h"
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

// The lines a scroll brings in are erased in the pen's background where the
// terminal has bce, else in its own colours; some terminals put the whole
// pen on them, reverse video too. So the pen is reset before scrolling
// unless only its colours are set on a terminal that erases in them.
TEST(Painter, ScrollingWithThePenResetUnlessItErasesInItsColours) {
  auto items = [](int from) {
    return GridWith([&](Grid& g) {
      for (int r = 5; r <= 20; ++r)
        for (int i = 0; i < 30; ++i) g.Put(10 + i, r, static_cast<std::uint8_t>('a' + (from + r + i * 3) % 26), kGrey);
      Row(g, 25, 1, 80, ' ', kBar);  // the bar, written last: its pen stays set
    });
  };
  auto scrolling = [](TerminalCaps c, bool bce, int colours) {
    c.ind = "\n";
    c.ri = "\x1bM";
    c.bce = bce;
    c.colours = colours;
    return c;
  };
  struct Case {
    const char* name;
    TerminalCaps caps;
    std::string before;  // what comes before the scrolling region is set
  } const cases[] = {
      {"vt100: reverse video, no bce", scrolling(Vt100(), false, 0), "\x1b[m\x0f"},
      {"colours without bce", scrolling(Xterm256(), false, 256), "\x1b(B\x1b[m"},
      {"colours with bce: kept", scrolling(Xterm256(), true, 256), ""},
      {"reverse video with bce", scrolling(Xterm256(), true, 0), "\x1b(B\x1b[m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Term t(c.caps);
    t.Paint(items(10));
    std::string bytes = t.Paint(items(11));
    EXPECT_EQ(bytes.substr(0, bytes.find("\x1b[5;20r")), c.before) << bytes;
  }
}

// The bytes between a line drawn from the line-drawing set and the text
// after it, in another pen: `caps` on a terminal without Unicode.
std::string BetweenLineAndText(const TerminalCaps& caps) {
  Term t(caps, false);
  t.Paint(GridWith());
  std::string bytes = t.Paint(GridWith([](Grid& g) {
    g.Put(1, 3, 196, Attr(15, 1));  // ─
    g.Put(2, 3, 'A', Attr(7, 0));
  }));
  std::size_t line = bytes.find('q'), text = bytes.rfind('A');
  if (line == std::string::npos || text == std::string::npos || text < line) return "no line, then text: " + bytes;
  return bytes.substr(line + 1, text - line - 1);
}

// Off bold, the pen is reset: where the reset leaves the line-drawing set
// on, rmacs ends it, before the reset where the reset keeps it off (so that
// the reset joins the colours after it), judged by what the strings do.
TEST(Painter, TheResetEndsLineDrawingOrRmacsDoes) {
  struct Case {
    const char* name;
    const char *sgr0, *enacs, *smacs, *rmacs;
    std::string between;
  } const cases[] = {
      {"st: G0 designated, the reset an SGR sequence alone", "\x1b[0m", "", "\x1b(0", "\x1b(B",
       "\x1b(B\x1b[0;37;40m"},
      {"the X11R6 xterm: G1 shifted in and out", "\x1b[m", "\x1b)0", "\x0e", "\x0f", "\x0f\x1b[0;37;40m"},
      {"xterm: the reset designates ASCII", "\x1b(B\x1b[m", "", "\x1b(0", "\x1b(B", "\x1b(B\x1b[0;37;40m"},
      {"linux: the reset shifts in", "\x1b[m\x0f", "\x1b)0", "\x0e", "\x0f", "\x1b[m\x0f\x1b[37;40m"},
      {"shifting in leaves a designated G0 alone", "\x1b[m\x0f", "", "\x1b(0", "\x1b(B",
       "\x1b(B\x1b[m\x0f\x1b[37;40m"},
      {"ansi: the reset takes the primary font (10) too", "\x1b[0;10m", "", "\x1b[11m", "\x1b[10m",
       "\x1b[0;10;37;40m"},
      {"a reset of attributes alone may leave the font", "\x1b[0m", "", "\x1b[11m", "\x1b[10m",
       "\x1b[10;0;37;40m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalCaps caps = Linux();
    caps.sgr.clear();
    caps.sgr0 = c.sgr0;
    caps.enacs = c.enacs;
    caps.smacs = c.smacs;
    caps.rmacs = c.rmacs;
    EXPECT_EQ(BetweenLineAndText(caps), c.between);
  }
}

// The descriptions installed with ncurses-term whose reset leaves the
// line-drawing set on: text after a line is written with it ended.
TEST(Painter, TextAfterALineOnTerminalsWhoseResetLeavesLineDrawingOn) {
  for (const char* name : {"st-256color", "st", "stterm-256color", "st-16color", "xterm-color", "xterm-r6",
                           "xterm-mono", "xterm-old", "xterm-24", "nxterm", "kvt", "gnome-rh62", "simpleterm",
                           "linux-m1", "linux-m2", "putty-m1", "putty-m2", "screen.xterm-r6",
                           "vt102-nsgr", "pcvt25"}) {
    SCOPED_TRACE(name);
    if (!LoadTerminalDescription(STDOUT_FILENO, name)) continue;  // not installed here
    TerminalCaps caps = CapsOfLoadedTerminal();
    std::string rmacs = WithoutPadding(caps).rmacs;
    ASSERT_FALSE(rmacs.empty());
    std::string between = BetweenLineAndText(caps);
    EXPECT_NE(between.find(rmacs), std::string::npos) << between;
  }
}

// The last cell of a terminal that wraps as soon as the last column is
// written (am without xenl), which writing it would scroll.
TEST(Painter, LastCellOfATerminalThatWrapsAtOnce) {
  auto wrapsAtOnce = [](const char* rmam, const char* ich1, const char* ich, const char* smir,
                        const char* rmir) {
    TerminalCaps c = Xterm256();
    c.xenl = false;
    c.rmam = rmam;
    c.ich1 = ich1;
    c.ich = ich;
    c.smir = smir;
    c.rmir = rmir;
    return c;
  };
  const Grid z = GridWith([](Grid& g) {
    g.Put(79, 25, 'Y', Attr(14, 1));
    g.Put(80, 25, 'Z', kGrey);
  });
  const Grid blank = GridWith([](Grid& g) { g.Put(80, 25, ' ', kBar); });
  struct Case {
    const char* name;
    TerminalCaps caps;
    const Grid& grid;
    std::string bytes;
  } const cases[] = {
      {"the margins off around it", wrapsAtOnce("\x1b[?7l", "", "", "", ""), z,
       "\x1b[79G\x1b[93;44mY\x1b[37;40m\x1b[?7lZ\x1b[?7h"},
      {"without margins to turn off: Z where Y goes, then Y inserted before it, "
       "as short as the terminal has it",
       wrapsAtOnce("", "\x1b[@", "\x1b[%p1%d@", "\x1b[4h", "\x1b[4l"), z,
       "\x1b[79GZ\b\x1b[93;44m\x1b[@Y"},
      {"...inserting n cells", wrapsAtOnce("", "", "\x1b[%p1%d@", "\x1b[4h", "\x1b[4l"), z,
       "\x1b[79GZ\b\x1b[93;44m\x1b[1@Y"},
      {"...in insert mode", wrapsAtOnce("", "", "", "\x1b[4h", "\x1b[4l"), z,
       "\x1b[79GZ\b\x1b[93;44m\x1b[4hY\x1b[4l"},
      {"the cell to its left taken along, changed or not",
       wrapsAtOnce("", "\x1b[@", "", "", ""), GridWith([](Grid& g) { g.Put(80, 25, 'Z', kBar); }),
       "\x1b[79G\x1b[30;47mZ\b\x1b[37;40m\x1b[@ "},
      {"a blank erased in its background, which never scrolls", wrapsAtOnce("", "", "", "", ""), blank,
       "\x1b[80G\x1b[30;47m\x1b[K"},
      {"no way to write it: left alone", wrapsAtOnce("", "", "", "", ""), z, "\x1b[79G\x1b[93;44mY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Term t(c.caps);
    t.Paint(GridWith());
    EXPECT_EQ(t.Paint(c.grid), c.bytes);
  }
}

// With the margins off, writing the last cell leaves the cursor on it: a
// cursor shown on the row above is one line up from there.
TEST(Painter, CursorAfterTheLastCellWrittenWithTheMarginsOff) {
  TerminalCaps caps = Xterm256();
  caps.xenl = false;
  Term t(caps);
  t.Paint(GridWith());
  Grid g = GridWith([](Grid& g) { g.Put(80, 25, 'Z', kGrey); });
  g.cursor = Cursor{80, 24, true, CursorShape::Underline};
  EXPECT_EQ(t.Paint(g), "\x1b[80G\x1b[?7lZ\x1b[?7h\x1b[A\x1b[?12l\x1b[?25h");
}

// After the last column of a terminal that wraps at once, the next character
// goes to the next row's first cell, whether the terminal wrapped or (as
// tmux and libvterm do) waits to: but erasing or moving from there is done
// from a place both agree on.
TEST(Painter, RightAfterTheLastColumnOfATerminalThatWrapsAtOnce) {
  TerminalCaps caps = Xterm256();
  caps.xenl = false;
  caps.rep.clear();
  struct Case {
    const char* name;
    std::function<void(Grid&)> next;  // what changes on row 4
    std::string bytes;
  } const cases[] = {
      {"a character: written at once", [](Grid& g) { g.Put(1, 4, 'A', kGrey); }, "\x1b[3;80HXA"},
      {"blanks erased: moved to first",
       [](Grid& g) {
         Row(g, 4, 1, 20, ' ', kBar);
         g.Put(21, 4, 'A', kBar);
       },
       "\x1b[3;80HX\x1b[30;47m\x1b[4d\r\x1b[20X\x1b[21GA"},
      {"a cell further on: moved to by its row and column",
       [](Grid& g) { g.Put(10, 4, 'A', kGrey); }, "\x1b[3;80HX\x1b[4;10HA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Term t(caps);
    t.Paint(GridWith());
    EXPECT_EQ(t.Paint(GridWith([&](Grid& g) {
                g.Put(80, 3, 'X', kGrey);
                c.next(g);
              })),
              c.bytes);
  }
}

}  // namespace
}  // namespace nodapex
