// Terminal descriptions that reach the screen in ways of their own. Each of
// the first kind beside a type that shows the program's screens alike (the
// same colours, the same glyphs): after every step of the same walk both
// show the same cells, colours and cursor. The odd ones: the X11R6 xterm's
// reset, which leaves the line-drawing set on; ANSI, which wraps as soon as
// the last column is written and cannot turn its margins off (and libvterm,
// like tmux, waits to wrap all the same). st's reset is as the X11R6
// xterm's, but its line-drawing set has arrows that libvterm's lacks: the
// walk of the terminal types tries it. And a VT100 larger than the screen,
// whose scrolling must not leave reverse video in the margins.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

struct Twins {
  TerminalType odd, plain;
};
constexpr Twins kTwins[] = {
    {{"xterm-color", "C", true, false}, {"xterm", "C", true, false}},
    {{"ansi", "C.UTF-8", true, true}, {"xterm", "C.UTF-8", true, true}},
};

// Every cell's character, colours and attributes (the foreground and bold
// only where there is a character to show them), and the cursor where it
// is shown (xterm-color's cannot be hidden).
std::vector<std::string> Screen(const TerminalSession& s, bool cursorShown) {
  std::vector<std::string> rows;
  for (int r = 1; r <= s.Rows(); ++r) {
    std::string row = s.Row(r) + "\n";
    for (int c = 1; c <= s.Cols(); ++c) {
      bool blank = s.CellText(c, r) == " " && !s.Reverse(c, r);
      row += (blank ? std::string("*") : std::to_string(s.Fg(c, r))) + "/" + std::to_string(s.Bg(c, r));
      if (s.Reverse(c, r)) row += "r";
      if (s.Bold(c, r) && !blank) row += "b";
      row += " ";
    }
    rows.push_back(row);
  }
  std::string at = std::to_string(s.CursorCol()) + "," + std::to_string(s.CursorRow());
  rows.push_back(cursorShown ? "cursor at " + at : "cursor hidden");
  return rows;
}

// Both terminals, the same keys to each.
class Pair {
 public:
  explicit Pair(const Twins& t)
      : odd_(NODAPEX_BINARY, RunOptions::On(t.odd)), plain_(NODAPEX_BINARY, RunOptions::On(t.plain)) {}
  void Both(const std::function<void(TerminalSession&)>& send) {
    send(odd_);
    send(plain_);
  }
  // Waits until the plain terminal shows what `reached` looks for, then
  // until the odd one shows the same screen; false, with the rows that
  // differ, when it does not.
  bool Same(const std::function<bool(const TerminalSession&)>& reached, const std::string& step) {
    SCOPED_TRACE(step);
    if (!plain_.WaitFor([&] { return reached(plain_); }, step)) return false;
    bool cursorShown = plain_.CursorVisible();
    std::vector<std::string> want = Screen(plain_, cursorShown);
    auto odd = [&] { return Screen(odd_, cursorShown && odd_.CursorVisible()); };
    if (odd_.WaitFor([&] { return odd() == want; }, step + ", the same screen", 2000)) return true;
    std::vector<std::string> got = odd();
    for (std::size_t i = 0; i < want.size(); ++i)
      if (got[i] != want[i])
        ADD_FAILURE() << "row " << i + 1 << ":\n" << got[i] << "\nwhere the other shows:\n" << want[i];
    return false;
  }

 private:
  TerminalSession odd_, plain_;
};

// The walk of the terminal types' test, step by step on both.
void WalkBoth(const Twins& t) {
  SCOPED_TRACE(std::string(t.odd.term) + " beside " + t.plain.term + ", " + t.odd.lang);
  Pair p(t);
  ASSERT_TRUE(p.Same([](const TerminalSession& s) {
    return s.ScreenContains("Update your Current Nodelist Entry") && s.Bg(80, 25) == 7;
  }, "the mode menu"));
  p.Both([](TerminalSession& s) { s.SendKey(PcKey::Down); });
  ASSERT_TRUE(p.Same([](const TerminalSession& s) { return s.Bg(21, 14) == 4; }, "Down in the menu"));
  p.Both([](TerminalSession& s) { s.SendKeys("a"); });
  ASSERT_TRUE(p.Same([](const TerminalSession& s) { return s.CursorRow() == 8 && s.CursorCol() == 23; },
                     "the form"));
  p.Both([](TerminalSession& s) {
    s.SendKeys("Some BBS\rJohn Smith\r01/01/1960\r214-555-1234214-555-4321\rDallas\rtx75201");
    s.SendKey(PcKey::Up);
  });
  ASSERT_TRUE(p.Same([](const TerminalSession& s) {
    return s.Row(16).find("75201") != std::string::npos && s.CursorRow() == 15;
  }, "the form filled in"));
  p.Both([](TerminalSession& s) { s.SendKeys("\x1b" "0"); });  // F10
  ASSERT_TRUE(p.Same([](const TerminalSession& s) {
    return s.Row(25).find("Please choose your modem type/model") != std::string::npos;
  }, "the modem list"));
  p.Both([](TerminalSession& s) {
    for (int i = 0; i < 16; ++i) s.SendKey(PcKey::Down);
  });
  ASSERT_TRUE(p.Same([](const TerminalSession& s) { return !s.ScreenContains("2400 Baud"); },
                     "the list scrolled"));
  p.Both([](TerminalSession& s) { s.SendKey(PcKey::Escape); });
  ASSERT_TRUE(p.Same([](const TerminalSession& s) { return s.ScreenContains("Opps, nevermind"); },
                     "the quit confirmation"));
}

TEST(TerminalDescriptionsE2e, EachStepShowsTheSameScreenAsOnItsTwin) {
  for (const Twins& t : kTwins) WalkBoth(t);
}

// A VT100 of 120 x 40 shows the screen in columns 21 to 100, rows 8 to 32:
// when the modem list scrolls there, the line that comes in is blank in
// the margins, as they were, though the list's pen is reverse video.
TEST(TerminalDescriptionsE2e, TheMarginsStayPlainWhenAVt100Scrolls) {
  RunOptions options = RunOptions::On({"vt100", "C", false, false});
  options.cols = 120;
  options.rows = 40;
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenContains("Update your Current Nodelist Entry") &&
                                     s.Reverse(100, 32); },
                        "the mode menu"));
  s.SendKeys("a");
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 15 && s.CursorCol() == 43; }, "the form"));
  s.SendKeys("Some BBS\rJohn Smith\r01/01/1960\r214-555-1234214-555-4321\rDallas\rtx75201");
  s.SendKey(PcKey::Up);
  ASSERT_TRUE(s.WaitFor([&] { return s.Row(23).find("75201") != std::string::npos && s.CursorRow() == 22; },
                        "the form filled in"));
  s.SendKeys("\x1b" "0");  // F10
  ASSERT_TRUE(s.WaitForScreenText("Please choose your modem type/model"));
  for (int i = 0; i < 16; ++i) s.SendKey(PcKey::Down);
  ASSERT_TRUE(s.WaitFor([&] { return !s.ScreenContains("2400 Baud"); }, "the list scrolled"));
  auto inMargin = [](int col, int row) { return col < 21 || col > 100 || row < 8 || row > 32; };
  bool plain = s.WaitFor([&] {
    for (int r = 1; r <= 40; ++r)
      for (int c = 1; c <= 120; ++c)
        if (inMargin(c, r) && (s.Reverse(c, r) || s.CellText(c, r) != " ")) return false;
    return true;
  }, "the margins blank, without reverse video", 2000);
  EXPECT_TRUE(plain) << s.Dump();
}

}  // namespace
}  // namespace nodapex::e2e
