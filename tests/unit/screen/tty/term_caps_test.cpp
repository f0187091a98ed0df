// The capabilities read from the system's own terminfo descriptions.

#include "screen/tty/term_caps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "screen/tty/terminfo.h"
#include "term_caps_fixture.h"

namespace nodapex {
namespace {

using testing::Vt100;
using testing::Xterm256;

// The same as the fixture's strings, from the system's own descriptions.
TEST(TerminalCaps, ReadFromTheDescriptions) {
  ASSERT_TRUE(LoadTerminalDescription(STDOUT_FILENO, "xterm-256color"));
  TerminalCaps x = CapsOfLoadedTerminal();
  EXPECT_EQ(x.rep, Xterm256().rep);
  EXPECT_EQ(x.setaf, Xterm256().setaf);
  EXPECT_TRUE(x.bce);
  EXPECT_EQ(x.colours, 256);
  ASSERT_TRUE(LoadTerminalDescription(STDOUT_FILENO, "vt100"));
  TerminalCaps v = CapsOfLoadedTerminal();
  EXPECT_EQ(v.colours, 0);
  EXPECT_TRUE(v.rep.empty());
  EXPECT_TRUE(v.hpa.empty());
  EXPECT_EQ(v.cup, Vt100().cup);
  EXPECT_EQ(Expand(v.cup, 4, 9), "\x1b[5;10H");  // without its padding
  // A terminal that wraps at once and inserts n cells, but not one alone.
  ASSERT_TRUE(LoadTerminalDescription(STDOUT_FILENO, "ansi"));
  TerminalCaps a = CapsOfLoadedTerminal();
  EXPECT_TRUE(a.am);
  EXPECT_FALSE(a.xenl);
  EXPECT_EQ(a.ich, "\x1b[%p1%d@");
  EXPECT_TRUE(a.ich1.empty());
  ASSERT_TRUE(LoadTerminalDescription(STDOUT_FILENO, "linux"));
  TerminalCaps l = CapsOfLoadedTerminal();
  EXPECT_EQ(l.ich1, "\x1b[@");
  EXPECT_EQ(l.smir, "\x1b[4h");
  EXPECT_EQ(l.rmir, "\x1b[4l");
}

}  // namespace
}  // namespace nodapex
