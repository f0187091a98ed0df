// "--help", "-h" and "--version" answer on standard output without a terminal
// and without touching the current directory.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "record/copyright_notice.h"
#include "temp_dir.h"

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
    execl(NODAPEX_BINARY, "nodapex", argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  Outcome result;
  struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int live = 2;
  while (live > 0 && poll(fds, 2, 5000) > 0) {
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
  const std::string version = std::string(kCopyrightNotice) + "\n";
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
