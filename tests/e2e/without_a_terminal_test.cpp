// The program started without a usable terminal, and a terminal that goes away.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "vterm_harness.h"

extern char** environ;

namespace nodapex::e2e {
namespace {

struct Ended {
  int exitCode = -1;
  std::string out, err;
};

// Reads a pipe to its end.
std::string ReadAll(int fd) {
  std::string all;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) all.append(buf, static_cast<std::size_t>(n));
  return all;
}

// Runs the program in `dir` with standard input from `inputFd`, and standard
// output and error into pipes.
Ended RunWithInput(int inputFd, const std::string& dir) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> command = ProgramCommand(NODAPEX_BINARY);
  std::vector<char*> argv = testing::NullTerminated(command);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  Ended run;
  // The program gets nothing to wait for: it must end by itself.
  struct pollfd done = {err[0], POLLIN, 0};
  if (poll(&done, 1, WaitBoundMs(3000)) != 1) {
    ADD_FAILURE() << "the program still runs";
    kill(pid, SIGKILL);
  }
  run.err = ReadAll(err[0]);
  run.out = ReadAll(out[0]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

TEST(WithoutATerminal, RefusedInOneLineWithoutTouchingAnything) {
  TempDir dir(false);
  {
    SCOPED_TRACE("input from /dev/null");
    int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    Ended run = RunWithInput(null, dir.path());
    close(null);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "nodapex: needs a terminal: standard input is not one\n");
    EXPECT_EQ(run.out, "");
  }
  {
    SCOPED_TRACE("input from a terminal, output into a pipe");
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    Ended run = RunWithInput(slave, dir.path());
    close(slave);
    close(master);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "nodapex: needs a terminal: standard output is not one\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(dir.List(), "");
}

TEST(WithoutATerminal, TerminalThatCannotPlaceTheCursorIsRefused) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    RunOptions options;
    options.env = {{"TERM", term}};
    TerminalSession s(NODAPEX_BINARY, options);
    EXPECT_EQ(s.WaitExit(), 1);
    EXPECT_TRUE(s.ScreenContains(std::string("nodapex: cannot use the terminal \"") + term + "\""))
        << s.Dump();
    EXPECT_FALSE(s.AltScreen());
  }
}

// A TERM that holds control characters is named with each as "?": its
// colour change shows as text rather than colouring the line.
TEST(WithoutATerminal, AHostileTermIsNamedWithoutItsControls) {
  RunOptions options;
  options.env = {{"TERM", "x\x1b[31mred\xC2\x9B" "0m"}};
  TerminalSession s(NODAPEX_BINARY, options);
  EXPECT_EQ(s.WaitExit(), 1);
  EXPECT_TRUE(s.ScreenContains("nodapex: cannot use the terminal \"x?[31mred?0m\"")) << s.Dump();
}

// The terminal's description is checked before the current directory: an
// unusable one is refused before anything is made there, not even the file
// that tells whether the directory takes one.
TEST(WithoutATerminal, AnUnusableTerminalMakesNothingInTheDirectory) {
  TempDir terminfo(false);
  ASSERT_EQ(mkdir((terminfo / "x").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((terminfo / "x/xterm-directory").c_str(), 0755), 0);
  struct Case {
    const char* term;
    std::string report;
  } const cases[] = {
      {"dumb", "nodapex: cannot use the terminal \"dumb\""},
      {"no-such-terminal", "nodapex: cannot use the terminal \"no-such-terminal\""},
      {"xterm-directory", "nodapex: cannot open the terminal description: " + (terminfo / "x/xterm-directory") +
                              ": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    TempDir dir(false);
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE), 0);
    RunOptions options;
    options.workDir = dir.path();
    options.env = {{"TERM", c.term}, {"TERMINFO", terminfo.path()}};
    TerminalSession s(NODAPEX_BINARY, options);
    EXPECT_EQ(s.WaitExit(), 1);
    EXPECT_NE(s.Shown().find(c.report), std::string::npos) << s.Dump();
    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "something was made in the directory";
    close(watch);
  }
}

// The input ends while the program waits for a key: an end of file typed on
// a terminal in line mode, or the terminal closed without a hang-up signal
// reaching the program. Either ends the run as a hang-up does.
TEST(WithoutATerminal, EndOfInputEndsTheRunAsAHangUp) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "input terminal closed" : "end of file typed");
    RunOptions options;
    options.separateInput = true;
    TerminalSession s(NODAPEX_BINARY, options);
    ASSERT_TRUE(s.WaitForScreenText("Update your Current Nodelist Entry"));
    if (closed)
      s.HangUpInput();
    else
      s.SendKeys("\x04");  // Ctrl-D: the input terminal is still in line mode
    EXPECT_EQ(s.WaitExit(), 128 + SIGHUP);
    EXPECT_FALSE(s.AltScreen());
    EXPECT_TRUE(s.CursorVisible());
  }
}

}  // namespace
}  // namespace nodapex::e2e
