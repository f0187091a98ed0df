// Signals on the real program: every one that ends it gives the terminal back.

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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
      {"SIGRTMIN", [](TerminalSession& s) { s.Signal(SIGRTMIN); }, SIGRTMIN},
      {"SIGRTMIN+7", [](TerminalSession& s) { s.Signal(SIGRTMIN + 7); }, SIGRTMIN + 7},
      {"SIGRTMAX", [](TerminalSession& s) { s.Signal(SIGRTMAX); }, SIGRTMAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An emulator numbers the real-time signals its own way.
    if (c.sig >= SIGRTMIN && ProgramsEmulated()) continue;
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

// The file and the descriptor process `pid` waits to read, as the system
// shows them; empty when it waits in no read.
std::string WaitingToRead(int pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream in(proc + "/syscall");
  long number = -1;
  std::string fd;
  if (!(in >> number >> fd) || number != SYS_read) return "";
  char target[4096];
  ssize_t n = readlink((proc + "/fd/" + std::to_string(std::stol(fd, nullptr, 16))).c_str(), target,
                       sizeof target);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "";
}

// A read that waits for good (a stalled device or network file; here the
// kernel's log, a regular file whose read waits until a message comes)
// still hears a terminate: the run ends at once, the terminal restored.
TEST(SignalsE2e, TerminateDuringAReadThatWaitsEndsTheRun) {
  int probe = open("/proc/kmsg", O_RDONLY | O_NONBLOCK);
  if (probe < 0)
    GTEST_SKIP() << "no read that waits to try: /proc/kmsg cannot be opened here ("
                 << std::strerror(errno) << "; it needs root with CAP_SYSLOG)";
  close(probe);
  if (!std::ifstream("/proc/self/syscall"))
    GTEST_SKIP() << "the system does not show here what call a process waits in (/proc/PID/syscall)";
  TerminalSession s(NODAPEX_BINARY);
  // A sysop's own link to a regular file is followed.
  ASSERT_EQ(symlink("/proc/kmsg", (s.Dir() + "/Intro.txt").c_str()), 0);
  ASSERT_TRUE(WaitForModeMenu(s));
  s.SendKeys("a");
  // Whatever messages were pending are read first; then the read waits.
  ASSERT_TRUE(s.WaitForState([&] { return WaitingToRead(s.Pid()) == "/proc/kmsg"; },
                             "the program waiting in its read of Intro.txt"));
  s.Signal(SIGTERM);
  EXPECT_EQ(s.WaitExit(), 128 + SIGTERM);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.AltScreen());
}

// A terminate while the start-up makes sure the current directory takes a
// file: the hidden file made for that is removed, and the run ends as the
// signal says before it takes the terminal.
TEST(SignalsE2e, ASignalDuringTheDirectoryCheckLeavesNoFileBehind) {
  if (ProgramsEmulated())
    GTEST_SKIP() << "a library of this machine cannot be preloaded into an emulated program";
  RunOptions options;
  options.env = {{"LD_PRELOAD", SIGNAL_AT_DIRECTORY_CHECK}};
  TerminalSession s(NODAPEX_BINARY, options);
  EXPECT_EQ(s.WaitExit(), 128 + SIGTERM);
  EXPECT_EQ(s.KilledBy(), 0);
  EXPECT_EQ(testing::ListDir(s.Dir()), "");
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
