// The program under each terminal type of the harness: the screen's glyphs
// and colours as each can show them, and, after every kind of change, the
// same screen as when it is drawn afresh; and the same screens on terminals
// whose description says they repeat characters when they do not.

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "application_steps.h"
#include "multiplexers.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

// The harness's terminal types, and some whose descriptions differ from
// theirs where the painter must not be caught out: a reset that leaves the
// line-drawing set on (st's, the X11R6 xterm's), a terminal that wraps at
// once and has no way to turn the margins off (ANSI).
std::vector<TerminalType> Walked() {
  std::vector<TerminalType> types(std::begin(kTerminalTypes), std::end(kTerminalTypes));
  types.push_back({"st-256color", "C", true, false});
  types.push_back({"xterm-color", "C", true, false});
  types.push_back({"ansi", "C.UTF-8", true, true});
  return types;
}

// The terminals of 256 colours are given sixteen; the others eight.
bool SixteenColours(const TerminalType& t) { return std::string(t.term).ends_with("256color"); }

bool WaitForMenu(TerminalSession& s, const TerminalType& t) {
  // The bar on row 25 is the last part of the screen to arrive.
  return s.WaitFor([&] { return s.ScreenContains("Update your Current Nodelist Entry") &&
                                (t.colours ? s.Bg(80, 25) == 7 : s.Reverse(80, 25)); },
                   "the mode menu");
}

// What a cell in PC colours fg on bg looks like on the terminal.
struct Look {
  int fg, bg;
  bool bold, reverse;
};
Look Expected(const TerminalType& t, int fg, int bg) {
  if (!t.colours) return {-1, -1, fg >= 9, bg == 7 || bg >= 8};
  if (SixteenColours(t)) return {fg, bg, false, false};
  return {fg & 7, bg & 7, fg >= 8, false};  // bright foregrounds as bold
}

// A block "█" (or half block) in fg on bg: the glyph where the terminal has
// Unicode, else a blank in the block's colour.
void ExpectBlock(const TerminalSession& s, const TerminalType& t, int col, int row, int fg, int bg,
                 const char* glyph) {
  SCOPED_TRACE("block at " + std::to_string(col) + "," + std::to_string(row));
  if (t.unicode) {
    EXPECT_EQ(s.CellText(col, row), glyph);
    EXPECT_EQ(s.Fg(col, row), Expected(t, fg, bg).fg);
    EXPECT_EQ(s.Bg(col, row), Expected(t, fg, bg).bg);
  } else if (t.colours) {
    EXPECT_EQ(s.CellText(col, row), " ");
    EXPECT_EQ(s.Bg(col, row), SixteenColours(t) ? fg : fg & 7);
  } else {
    EXPECT_EQ(s.CellText(col, row), " ");
    EXPECT_EQ(s.Reverse(col, row), !Expected(t, fg, bg).reverse);
  }
}

void ExpectCell(const TerminalSession& s, const TerminalType& t, int col, int row, const char* text,
                int fg, int bg) {
  SCOPED_TRACE("cell at " + std::to_string(col) + "," + std::to_string(row));
  Look want = Expected(t, fg, bg);
  EXPECT_EQ(s.CellText(col, row), text);
  EXPECT_EQ(s.Fg(col, row), want.fg);
  EXPECT_EQ(s.Bg(col, row), want.bg);
  EXPECT_EQ(s.Reverse(col, row), want.reverse);
  if (std::string(text) != " ") {
    EXPECT_EQ(s.Bold(col, row), want.bold);
  }
}

TEST(TerminalTypesE2e, TitleFrameAndMenuInTheGlyphsAndColoursOfEach) {
  for (const TerminalType& t : Walked()) {
    SCOPED_TRACE(std::string(t.term) + " " + t.lang);
    TerminalSession s(NODAPEX_BINARY, RunOptions::On(t));
    ASSERT_TRUE(WaitForMenu(s, t));
    ExpectCell(s, t, 1, 1, "┌", 15, 1);        // the frame, from the line-drawing set
    ExpectCell(s, t, 80, 4, "┘", 15, 1);
    ExpectCell(s, t, 15, 2, "N", 14, 1);       // the title
    ExpectCell(s, t, 1, 5, "▒", 7, 0);         // the background pattern
    ExpectCell(s, t, 15, 10, "│", 7, 1);       // the menu's frame
    ExpectCell(s, t, 80, 25, " ", 0, 7);       // the prompt bar
    for (int col : {3, 76}) {
      ExpectBlock(s, t, col, 2, 2, 2, "█");    // the title's blocks
      ExpectBlock(s, t, col + 1, 2, 15, 7, "█");
      ExpectBlock(s, t, col + 2, 2, 12, 4, "█");
    }
    ExpectBlock(s, t, 15, 9, 7, 1, "▀");       // the menu's top edge
    ExpectBlock(s, t, 40, 9, 7, 1, "▀");
    ExpectBlock(s, t, 14, 10, 8, 0, "█");      // its shadow
    ExpectBlock(s, t, 30, 17, 8, 0, "█");
  }
}

// Every cell's character, colours and attributes (bold only where there is
// a character to show it), and the cursor. Without `blankForegrounds`, a
// blank's foreground is left out where it shows nothing (not reversed):
// a terminal that erases cells, not the program, chooses it.
std::vector<std::string> Screen(const TerminalSession& s, bool blankForegrounds = true) {
  std::vector<std::string> rows;
  for (int r = 1; r <= s.Rows(); ++r) {
    std::string row = s.Row(r) + "\n";
    for (int c = 1; c <= s.Cols(); ++c) {
      bool unseen = !blankForegrounds && s.CellText(c, r) == " " && !s.Reverse(c, r);
      row += (unseen ? std::string("_") : std::to_string(s.Fg(c, r))) + "/" + std::to_string(s.Bg(c, r));
      if (s.Reverse(c, r)) row += "r";
      if (s.Bold(c, r) && s.CellText(c, r) != " ") row += "b";
      row += " ";
    }
    rows.push_back(row);
  }
  rows.push_back(s.CursorVisible() ? "cursor at " + std::to_string(s.CursorCol()) + "," +
                                         std::to_string(s.CursorRow())
                                   : "cursor hidden");
  return rows;
}

// Wipes the terminal while the program is stopped and continues it, which
// draws everything afresh: that must be the screen the changes made.
void ExpectTheSameWhenDrawnAfresh(TerminalSession& s, const char* after) {
  SCOPED_TRACE(after);
  std::vector<std::string> changed = Screen(s);
  s.Signal(SIGSTOP);
  ASSERT_TRUE(s.WaitStopped());
  s.ShowOnTerminal("\x1b[m\x1b[2J\x1b[H");
  s.Signal(SIGCONT);
  bool same = s.WaitFor([&] { return Screen(s) == changed; }, "the screen drawn afresh", 2000);
  if (!same) {
    std::vector<std::string> fresh = Screen(s);
    for (std::size_t i = 0; i < changed.size(); ++i)
      if (fresh[i] != changed[i])
        ADD_FAILURE() << "row " << i + 1 << " after the changes:\n" << changed[i] << "\ndrawn afresh:\n"
                      << fresh[i];
  }
}

// The walk through every kind of change: a highlight moved, a screen
// replaced, a field left, rows scrolled, a box over a recoloured screen.
// After each, `look` is called with what was done; the run is left at the
// quit confirmation. With `plainCursorKeys` Up and Down are typed as a
// terminal in its normal cursor mode sends them, whatever mode the program
// asked for.
bool Walk(TerminalSession& s, const TerminalType& t, const std::function<void(const char* after)>& look,
          bool plainCursorKeys = false) {
  auto press = [&](PcKey key) {
    if (plainCursorKeys && (key == PcKey::Up || key == PcKey::Down))
      s.SendKeys(key == PcKey::Up ? "\x1b[A" : "\x1b[B");
    else
      s.SendKey(key);
  };
  if (!WaitForMenu(s, t)) return false;
  look("the first menu");
  press(PcKey::Down);
  if (!s.WaitFor([&] { return t.colours ? s.Bg(21, 14) == 4 : s.Reverse(21, 14); },
                 "the second topic highlighted"))
    return false;
  look("Down in the menu");

  s.SendKeys("a");  // the form replaces the menu
  if (!WaitForForm(s)) return false;
  look("the form");

  s.SendKeys("Some BBS\t");
  if (!s.WaitFor([&] { return s.CursorRow() == 9; }, "the next field")) return false;
  look("Tab to the next field");

  s.SendKeys("John Smith\r01/01/1960\r214-555-1234214-555-4321\rDallas\rtx75201");
  press(PcKey::Up);
  if (!s.WaitFor([&] { return s.CursorRow() == 15; }, "the state field")) return false;
  s.SendKeys("\x1b" "0");  // F10, as every terminal type can send it
  if (!s.WaitForText(25, "Please choose your modem type/model")) return false;
  for (int i = 0; i < 16; ++i) press(PcKey::Down);  // 16 shown: the last one scrolls
  if (!s.WaitFor([&] { return !s.ScreenContains("2400 Baud"); }, "the list scrolled")) return false;
  look("the modem list scrolled");

  s.SendKey(PcKey::Escape);
  if (!s.WaitForScreenText("Opps, nevermind")) return false;
  look("the quit confirmation over the recoloured screen");
  return true;
}

TEST(TerminalTypesE2e, ChangesReadAsTheScreenDrawnAfresh) {
  for (const TerminalType& t : Walked()) {
    SCOPED_TRACE(std::string(t.term) + " " + t.lang);
    TerminalSession s(NODAPEX_BINARY, RunOptions::On(t));
    ASSERT_TRUE(Walk(s, t, [&](const char* after) {
      if (std::string(after) != "the first menu") ExpectTheSameWhenDrawnAfresh(s, after);
    }));
    s.SendKeys("Y");
    EXPECT_EQ(s.WaitExit(), 0);
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_FALSE(s.AltScreen());
    for (int r = 1; r <= s.Rows(); ++r)
      EXPECT_EQ(s.Row(r).find_first_not_of(' '), std::string::npos) << s.Dump();
  }
}

// ---- Terminals that name "rep" and do not honour it ----

// The program's command line for a multiplexer's shell, as a terminal type
// in its locale, with no multiplexer named in its environment: as it runs
// one hop away (ssh from a tmux pane, sudo -i).
std::string ProgramInside(const TerminalType& t) {
  return std::string("env -u TMUX -u STY TERM=") + t.term + " LANG=" + t.lang + " LC_ALL=" + t.lang +
         " FIDOCONFIG=/dev/null/fidoconfig " + ProgramShellCommand(NODAPEX_BINARY);
}

// Where the walk's program runs: straight on the harness's terminal with
// the repeats dropped, or in a multiplexer of the test's own on it, whose
// windows run /bin/sh whatever the user's shell is. The multiplexer's
// server goes with the host.
class Host {
 public:
  enum Kind { kRepeatDropped, kTmux, kGnuScreen };
  Host(Kind kind, const TerminalType& t) : kind_(kind) {
    options_.env = RunOptions::On(t).env;
    if (kind == kRepeatDropped) options_.dropRepeat = true;
    if (kind == kTmux) {
      // No status line, the windows' TERM xterm-256color, as many sysops set it.
      tmux_.emplace("set -g default-terminal xterm-256color\nset -g status off\n");
      options_.host = tmux_->NewSession(ProgramInside(t));
    }
    if (kind == kGnuScreen) {
      // Its own socket directory, no configuration (not even the system's),
      // no login record.
      screenDir_ = dir_ / "screens";
      mkdir(screenDir_.c_str(), 0700);
      options_.host = {"/usr/bin/env", "-u", "STY", "SCREENDIR=" + screenDir_, "SYSSCREENRC=/dev/null",
                       "SHELL=/bin/sh", "screen", "-ln", "-c", "/dev/null", "-S", "nodapex-e2e",
                       "/bin/sh", "-c", ProgramInside(t)};
    }
  }
  ~Host() {
    // A session left running (a test that failed) is ended by the process
    // id its socket is named after ("PID.nodapex-e2e"): screen refuses its
    // quit command to the user nobody.
    if (!screenDir_.empty())
      for (const std::string& name : testing::DirNames(screenDir_))
        if (int pid = std::atoi(name.c_str()); pid > 0 && name == std::to_string(pid) + ".nodapex-e2e")
          kill(pid, SIGTERM);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Why the host cannot be had here, or "".
  std::string Missing() const {
    if (kind_ == kTmux && !Installed("tmux")) return "tmux is not installed";
    if (kind_ == kGnuScreen && !Installed("screen")) return "GNU screen is not installed";
    return "";
  }
  const RunOptions& Options() const { return options_; }

 private:
  Kind kind_;
  TempDir dir_{false};
  RunOptions options_;
  std::optional<TmuxServer> tmux_;
  std::string screenDir_;
};

// The screens the walk shows, each after its change.
std::vector<std::vector<std::string>> WalkedScreens(TerminalSession& s, const TerminalType& t,
                                                    bool plainCursorKeys = false) {
  std::vector<std::vector<std::string>> screens;
  EXPECT_TRUE(Walk(s, t, [&](const char*) { screens.push_back(Screen(s, false)); }, plainCursorKeys));
  return screens;
}

// Every screen of the walk, cell for cell and colour for colour, as the
// program means it: as the harness's own terminal, which repeats what it is
// asked to, shows it. Inside tmux (which repeats only after a character of
// one byte), inside GNU screen (which repeats nothing), and on a terminal that
// drops the repeats but answers where its cursor is, all with TERM
// xterm-256color, whose description has "rep".
TEST(TerminalTypesE2e, EveryScreenAsMeantWhereRepeatsAreNotHonoured) {
  const char* const kSteps[] = {"the first menu", "Down in the menu", "the form", "Tab to the next field",
                                "the modem list scrolled", "the quit confirmation over the recoloured screen"};
  struct Where {
    const char* name;
    Host::Kind kind;
  } const hosts[] = {{"repeats dropped", Host::kRepeatDropped}, {"inside tmux", Host::kTmux},
                     {"inside GNU screen", Host::kGnuScreen}};
  std::string missing;
  for (const TerminalType& t : {kTerminalTypes[0], TerminalType{"xterm-256color", "C", true, false}}) {
    SCOPED_TRACE(std::string(t.term) + " " + t.lang);
    TerminalSession plain(NODAPEX_BINARY, RunOptions::On(t));
    const std::vector<std::vector<std::string>> meant = WalkedScreens(plain, t);
    ASSERT_EQ(meant.size(), std::size(kSteps));
    for (const Where& where : hosts) {
      SCOPED_TRACE(where.name);
      Host host(where.kind, t);
      if (!host.Missing().empty()) {
        missing = host.Missing();
        continue;
      }
      TerminalSession s(NODAPEX_BINARY, host.Options());
      // GNU screen turns the cursor keys of its terminal's keypad mode into
      // its window's by a command it refuses to the user nobody, as whom a
      // build daemon runs the tests: they are typed as screen passes them on.
      const std::vector<std::vector<std::string>> shown =
          WalkedScreens(s, t, where.kind == Host::kGnuScreen);
      for (std::size_t step = 0; step < shown.size() && step < meant.size(); ++step)
        for (std::size_t row = 0; row < meant[step].size(); ++row)
          EXPECT_EQ(shown[step][row], meant[step][row])
              << "after " << kSteps[step] << ", row " << row + 1 << " (as meant, then as shown)";
      s.SendKeys("Y");
      EXPECT_EQ(s.WaitExit(), 0) << s.Dump();
    }
  }
  if (!missing.empty()) GTEST_SKIP() << missing << ": the walk went without it";
}

// GNU screen holds a lone Escape until the next byte while the program has
// mouse reporting on: there the mouse stays off, and Escape alone opens the
// quit box (after screen's own wait for a longer sequence, and the program's).
TEST(TerminalTypesE2e, EscapeAloneOpensTheQuitBoxInsideGnuScreen) {
  Host host(Host::kGnuScreen, kTerminalTypes[0]);
  if (!host.Missing().empty()) GTEST_SKIP() << host.Missing();
  TerminalSession s(NODAPEX_BINARY, host.Options());
  ASSERT_TRUE(WaitForMenu(s, kTerminalTypes[0]));
  s.SendKey(PcKey::Escape);
  ASSERT_TRUE(s.WaitForScreenText("Opps, nevermind"));
  s.SendKeys("Y");
  EXPECT_EQ(s.WaitExit(), 0) << s.Dump();
}

// The repeats ("CSI n b") written after the probe's last question.
int RepeatsAfterTheProbe(const std::string& output) {
  static const std::regex kRepeat("\x1b\\[[0-9]*b");
  std::size_t probe = output.rfind("\x1b[6n");
  std::string painted = probe == std::string::npos ? output : output.substr(probe);
  return static_cast<int>(std::distance(std::sregex_iterator(painted.begin(), painted.end(), kRepeat),
                                        std::sregex_iterator()));
}

// A terminal that answers nothing, the program's clock running fast so that
// its wait for the answers costs the test little: nothing is repeated, and
// the screen is whole; Escape still opens the quit box. The same program
// repeats on the harness's terminal, which answers.
TEST(TerminalTypesE2e, ATerminalThatAnswersNothingGetsEveryCharacterWrittenOut) {
  const std::vector<std::pair<std::string, std::string>> fastClock = FastClock();
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "answered" : "never answered");
    RunOptions options = RunOptions::On(kTerminalTypes[0]);
    options.answers = answers;
    if (!answers) options.env.insert(options.env.end(), fastClock.begin(), fastClock.end());
    TerminalSession s(NODAPEX_BINARY, options);
    ASSERT_TRUE(WaitForMenu(s, kTerminalTypes[0]));
    EXPECT_NE(s.Output().find("\x1b[6n"), std::string::npos);
    EXPECT_EQ(RepeatsAfterTheProbe(s.Output()) > 0, answers);
    std::string edge, shade;
    for (int i = 0; i < 78; ++i) edge += "\xE2\x94\x80";  // ─
    for (int i = 0; i < 80; ++i) shade += "\xE2\x96\x92";  // ▒
    EXPECT_EQ(s.Row(1), "\xE2\x94\x8C" + edge + "\xE2\x94\x90") << s.Dump();
    EXPECT_EQ(s.Row(5), shade) << s.Dump();
    s.SendKey(PcKey::Escape);
    ASSERT_TRUE(s.WaitForScreenText("Opps, nevermind"));
    s.SendKeys("Y");
    EXPECT_EQ(s.WaitExit(), 0);
  }
}

}  // namespace
}  // namespace nodapex::e2e
