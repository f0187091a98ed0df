// Signals on the real program: every one that ends it gives the terminal back.

#include <signal.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

bool WaitForModeMenu(TerminalSession& s) {
  return s.WaitForScreenText("Update your Current Nodelist Entry") &&
         s.WaitFor([&] { return !s.CursorVisible() && s.Bg(80, 25) == 7; },
                   "the whole menu screen");
}

TEST(SignalsE2e, EverySignalThatWouldEndTheRunEndsItAsTerminateDoes) {
  struct Case {
    const char* name;
    std::function<void(TerminalSession&)> send;
    int sig;
  } const cases[] = {
      {"Ctrl-\\", [](TerminalSession& s) { s.SendKeys("\x1c"); }, SIGQUIT},
      {"SIGPIPE", [](TerminalSession& s) { s.Signal(SIGPIPE); }, SIGPIPE},
      {"SIGUSR1", [](TerminalSession& s) { s.Signal(SIGUSR1); }, SIGUSR1},
      {"SIGUSR2", [](TerminalSession& s) { s.Signal(SIGUSR2); }, SIGUSR2},
      {"SIGALRM", [](TerminalSession& s) { s.Signal(SIGALRM); }, SIGALRM},
      {"SIGVTALRM", [](TerminalSession& s) { s.Signal(SIGVTALRM); }, SIGVTALRM},
      {"SIGPROF", [](TerminalSession& s) { s.Signal(SIGPROF); }, SIGPROF},
      {"SIGXCPU", [](TerminalSession& s) { s.Signal(SIGXCPU); }, SIGXCPU},
      {"SIGIO", [](TerminalSession& s) { s.Signal(SIGIO); }, SIGIO},
      {"SIGPWR", [](TerminalSession& s) { s.Signal(SIGPWR); }, SIGPWR},
      {"SIGSTKFLT", [](TerminalSession& s) { s.Signal(SIGSTKFLT); }, SIGSTKFLT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession s(NODAPEX_BINARY);
    ASSERT_TRUE(WaitForModeMenu(s));
    c.send(s);
    EXPECT_EQ(s.WaitExit(), 128 + c.sig);
    EXPECT_EQ(s.KilledBy(), 0);
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_FALSE(s.AltScreen());
  }
}

TEST(SignalsE2e, CrashSignalsRestoreTheTerminalAndStillKill) {
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS}) {
    SCOPED_TRACE(strsignal(sig));
    RunOptions options;
    options.noCoreDump = true;
    TerminalSession s(NODAPEX_BINARY, options);
    ASSERT_TRUE(WaitForModeMenu(s));
    s.Signal(sig);
    EXPECT_EQ(s.WaitExit(), 128 + sig);
    EXPECT_EQ(s.KilledBy(), sig);  // by the signal itself, so a core dump is still made
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_FALSE(s.AltScreen());
  }
}

TEST(SignalsE2e, SignalDuringATwoSecondPauseEndsTheRunAtOnce) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_TRUE(WaitForModeMenu(s));
  s.SendKeys("a");
  ASSERT_TRUE(s.WaitForText(8, " BBS Name"));
  s.SendKey(PcKey::F10);  // nothing filled in: the message and its pause
  ASSERT_TRUE(s.WaitForText(20, "You MUST fill in all the required information"));
  s.Signal(SIGTERM);
  // Well before the pause would have ended by itself.
  EXPECT_EQ(s.WaitExit(1000), 128 + SIGTERM);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.AltScreen());
}

// A stopped program finds its terminal as the shell left it: other modes,
// other text on the screen. Continued, it takes the terminal again and draws
// everything.
TEST(SignalsE2e, ContinuedAfterAStopItTakesTheTerminalAgainAndRedraws) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_TRUE(WaitForModeMenu(s));
  s.Signal(SIGSTOP);
  ASSERT_TRUE(s.WaitStopped());
  s.ShellModes();
  s.ShowOnTerminal("\x1b[2J\x1b[H[1]+  Stopped                 nodapex\r\n$ fg\r\n");
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitFor([&] { return !s.ScreenContains("Stopped") && s.Bg(80, 25) == 7 &&
                                     s.ScreenContains("Update your Current Nodelist Entry"); },
                        "the menu screen drawn again"));
  EXPECT_TRUE(s.AltScreen());
  EXPECT_FALSE(s.FlowControl());
  s.SendKeys("a");  // read at once, without Enter
  ASSERT_TRUE(s.WaitForText(8, " BBS Name"));
}

// Started straight from the test, the program has no shell above it that
// could continue it, so the system does not let Ctrl-Z stop it; it must go
// on as before rather than stop for good.
TEST(SignalsE2e, CtrlZWithoutAShellToComeBackToGoesOn) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_TRUE(WaitForModeMenu(s));
  s.SendKeys("\x1a");
  s.SendKeys("a");
  ASSERT_TRUE(s.WaitForText(8, " BBS Name"));
  EXPECT_TRUE(s.AltScreen());
}

}  // namespace
}  // namespace nodapex::e2e
