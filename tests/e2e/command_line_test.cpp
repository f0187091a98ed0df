// "--help", "-h" and "--version" answer on standard output, and a mistyped
// option on standard error, without a terminal and without touching the
// current directory.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "temp_dir.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

using testing::TempDir;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// Runs the program in `dir` as cron would: its own session with no
// controlling terminal, standard input from /dev/null, no TERM.
Outcome RunWithoutTerminal(const std::string& dir, const char* argument,
                           const char* stdoutPath = nullptr) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  std::vector<std::string> command = ProgramCommand(NODAPEX_BINARY, {argument});
  std::vector<char*> argv = testing::NullTerminated(command);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    if (stdoutPath) dup2(open(stdoutPath, O_WRONLY), 1);
    else dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    unsetenv("TERM");
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  Outcome result;
  struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int live = 2;
  while (live > 0 && poll(fds, 2, WaitBoundMs(5000)) > 0) {
    for (auto& fd : fds) {
      if (fd.fd < 0 || fd.revents == 0) continue;
      char buf[4096];
      ssize_t n = read(fd.fd, buf, sizeof buf);
      if (n <= 0) {
        close(fd.fd);
        fd.fd = -1;
        --live;
      } else {
        (fd.fd == outPipe[0] ? result.out : result.err).append(buf, static_cast<size_t>(n));
      }
    }
  }
  for (auto& fd : fds)
    if (fd.fd >= 0) {
      kill(pid, SIGKILL);
      close(fd.fd);
    }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

TEST(CommandLine, HelpAndVersionAnswerWithoutATerminal) {
  struct Case {
    const char* argument;
    std::string startsWith;
  };
  const std::string version =
      "Nodapex 3.26\n"
      "Copyright (C) 2026 The Nodapex Developers\n"
      "This is free software; see the source for copying conditions. There is NO warranty.\n";
  for (const Case& c : {Case{"--help", "Usage: nodapex [/C]\n"}, Case{"-h", "Usage: nodapex [/C]\n"},
                        Case{"--version", version}}) {
    TempDir dir(false);
    Outcome r = RunWithoutTerminal(dir.path(), c.argument);
    EXPECT_EQ(r.exitCode, 0) << c.argument;
    EXPECT_EQ(r.out.substr(0, c.startsWith.size()), c.startsWith) << c.argument;
    EXPECT_EQ(r.err, "") << c.argument;
    EXPECT_EQ(dir.List(), "") << c.argument;
  }
  TempDir dir(false);
  Outcome help = RunWithoutTerminal(dir.path(), "--help");
  EXPECT_NE(help.out.find("/C "), std::string::npos);
  EXPECT_NE(help.out.find("man nodapex"), std::string::npos);
  for (std::size_t line = 0, next; line < help.out.size(); line = next + 1) {
    next = help.out.find('\n', line);
    EXPECT_LE(next - line, 79u) << help.out.substr(line, next - line);
  }
  EXPECT_EQ(RunWithoutTerminal(dir.path(), "--version").out, version);
}

// A first argument that begins with "-" and is no option the program knows
// is refused before the terminal is looked at; every other one starts a run,
// which here, without a terminal, ends at the terminal check.
TEST(CommandLine, AMistypedOptionIsAUsageError) {
  for (const char* option : {"--hlep", "-x", "-H", "--HELP", "--version=1", "-", "--", "-/C"}) {
    TempDir dir(false);
    Outcome r = RunWithoutTerminal(dir.path(), option);
    EXPECT_EQ(r.exitCode, 64) << option;
    EXPECT_EQ(r.out, "") << option;
    EXPECT_EQ(r.err, std::string("nodapex: unknown option '") + option + "'\n" +
                         "Usage: nodapex [/C]\n" +
                         "Try 'nodapex --help' for more information.\n")
        << option;
    EXPECT_EQ(dir.List(), "") << option;
  }
  for (const char* argument : {"/C", "/c", "/hlep", "hlep", "x-"}) {
    TempDir dir(false);
    Outcome r = RunWithoutTerminal(dir.path(), argument);
    EXPECT_EQ(r.exitCode, 1) << argument;
    EXPECT_EQ(r.err.rfind("nodapex: needs a terminal", 0), 0u) << argument << ": " << r.err;
  }
}

// The option refused is shown with its control characters as "?": a colour
// change, a title or a CSI typed or pasted into the command line never
// reaches the terminal.
TEST(CommandLine, ARefusedOptionReachesTheTerminalWithoutItsControls) {
  const struct {
    const char* option;
    const char* shown;
  } cases[] = {
      {"-\x1b[31mX", "-?[31mX"},
      {"--\x1b]0;PWNED\x07", "--?]0;PWNED?"},
      {"-\xC2\x9B" "2J", "-?2J"},
      {"-\x9B" "2J\x7F", "-?2J?"},
  };
  for (const auto& c : cases) {
    TempDir dir(false);
    Outcome r = RunWithoutTerminal(dir.path(), c.option);
    EXPECT_EQ(r.exitCode, 64) << c.shown;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              std::string("nodapex: unknown option '") + c.shown + "'\n");
  }
}

TEST(CommandLine, AFailedWriteOfTheAnswerIsReported) {
  TempDir dir(false);
  Outcome r = RunWithoutTerminal(dir.path(), "--help", "/dev/full");
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_EQ(r.err,
            "Runtime error 101 at write standard output.\n"
            "nodapex: standard output: No space left on device\n");
}

}  // namespace
}  // namespace nodapex::e2e
