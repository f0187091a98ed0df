// A read that waits (a stalled device or network file, a kernel log with no
// messages) still hears the signals that end the program: the signal
// interrupts it, and the program ends as that signal says, with the
// terminal restored and no unfinished file left. Inside the ending, signals
// and interruptions change nothing.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "config/write_settings.h"
#include "entry/run_questionnaire.h"
#include "nodelist/search_nodelist.h"
#include "output/peers/proposed_netmail_dir.h"
#include "output/write_application_file.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "platform/signals.h"
#include "platform/system_calls.h"
#include "program_state.h"
#include "record/settings_block.h"
#include "screen/viewer.h"
#include "scripted_terminal.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ListDir;
using testing::Say;
using testing::TempDir;
using testing::WriteFile;

// The signal the blocking read waits for.
int awaited = 0;

// A call that does not return until a signal comes, as the kernel's read of
// a file that has nothing yet: the signal is made to come (sent while it is
// blocked, then let in), and its handler has run when the call fails with
// EINTR. A handler that asks for the call to be restarted leaves it waiting
// for good; so does a caller that makes it again: the test then ends, saying
// so.
void WaitForTheSignal() {
  static bool waitedOnce = false;
  if (waitedOnce) {
    Say("the call was made again after the signal: it waits for good\n");
    _exit(97);
  }
  waitedOnce = true;
  sigset_t blocked, before;
  sigemptyset(&blocked);
  sigaddset(&blocked, awaited);
  sigprocmask(SIG_BLOCK, &blocked, &before);
  kill(getpid(), awaited);
  sigset_t during = before;
  sigdelset(&during, awaited);
  sigsuspend(&during);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  struct sigaction handler;
  sigaction(awaited, nullptr, &handler);
  if (handler.sa_flags & SA_RESTART) {
    Say("the handler restarts the call: it waits for good\n");
    _exit(98);
  }
  errno = EINTR;
}

// A read of a file that has nothing yet; the file is never read.
ssize_t ReadThatWaitsForASignal(int, void*, std::size_t) {
  WaitForTheSignal();
  return -1;
}

// Each reader of a long file, through its own InputFile: the read that
// waits ends the program as its signal says, and the directory is as it was
// (no unfinished application file, no answers removed).
TEST(BlockingRead, EveryLongReaderEndsAsTheSignalSays) {
  const struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> read;
    int sig;
  } cases[] = {
      {"the questionnaire", [] { WriteFile("Nodapex.ext", "Do you run a BBS?\r\n"); },
       [] { RunQuestionnaire(); }, SIGTERM},
      {"the answers copied into the application",
       [] { WriteFile("Temp.QA", "Q: Hours online? \r\nA:24\r\n"); },
       [] {
         testing::ApplicantOfDallas();
         WriteApplicationFile();
       },
       SIGHUP},
      {"the viewer", [] { WriteFile("Intro.txt", "Welcome to the net.\r\n"); },
       [] { TextViewer().Load("Intro.txt"); }, SIGINT},
      {"the nodelist search", [] { WriteFile("NODELIST.123", "Zone,1,Zone_1,,,,\r\n"); },
       [] { SearchNodelistFile("NODELIST.123", "John_Smith"); }, SIGTERM},
      {"the settings read from the executable",
       [] {
         testing::WriteProgramLike("nodapex", SettingsBlock{"Nodapex v3.26", false, "", "999"});
       },
       [] {
         setenv("PATH", "", 1);
         WriteSettings();
       },
       SIGRTMIN},
      {"the tosser's configuration",
       [] { WriteFile("config", "NetmailArea netmail /var/spool/ftn\n"); },
       [] {
         setenv("FIDOCONFIG", "config", 1);
         ProposedNetmailDir();
       },
       SIGRTMAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare();
    const std::string before = ListDir(".");
    EXPECT_EXIT(
        {
          static ScriptedTerminal term;
          SetTerminal(&term);
          testing::ResetProgramState();
          ResetSystemCalls();
          SetTerminalRestorer(testing::SayTerminalRestored);
          InstallSignalHandlers();
          awaited = c.sig;
          SystemCalls().read = ReadThatWaitsForASignal;
          c.read();
          Say("the read ended as if the file had\n");
        },
        ::testing::ExitedWithCode(128 + c.sig), "^terminal restored\n$");
    EXPECT_EQ(ListDir("."), before);
  }
}

// Not only a read: any call that a stop signal interrupts ends the run as
// the signal says, never with a report of a failed call (a flush to a
// network file system that stalls, a directory that is slow to open).
TEST(BlockingRead, AnyCallAStopSignalInterruptsEndsTheRunAsItSays) {
  const struct Case {
    const char* name;
    std::function<void()> interrupt;
  } cases[] = {
      {"the flush of the application file",
       [] { SystemCalls().fsync = [](int) { return WaitForTheSignal(), -1; }; }},
      {"its write", [] {
         SystemCalls().write = [](int, const void*, std::size_t) -> ssize_t {
           return WaitForTheSignal(), -1;
         };
       }},
      {"putting it in place",
       [] { SystemCalls().rename = [](const char*, const char*) { return WaitForTheSignal(), -1; }; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    EXPECT_EXIT(
        {
          ResetSystemCalls();
          SetTerminalRestorer(testing::SayTerminalRestored);
          InstallSignalHandlers();
          awaited = SIGTERM;
          c.interrupt();
          OutputFile f;
          f.Create("Smith.App");
          f.WriteLine("Dear Network Coordinator,");
          f.Close();
          Say("written\n");
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "^terminal restored\n$");
    EXPECT_EQ(ListDir("."), "");
  }
}

// Once the program is ending, a second signal, and a call it interrupts, do
// not start the ending again: the terminal is restored whole, and the exit
// code is the first signal's.
TEST(BlockingRead, ASecondSignalDuringTheEndingChangesNothing) {
  EXPECT_EXIT(
      {
        SetTerminalRestorer([] {
          raise(SIGINT);
          HearInterruption();  // as a write of the restore that SIGINT interrupted
          CheckForSignal();
          Say("terminal restored\n");
        });
        InstallSignalHandlers();
        raise(SIGTERM);
        CheckForSignal();
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "^terminal restored\n$");
}

// Polls `condition` until it holds, for at most about five seconds.
bool WaitUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 5000; ++i) {
    if (condition()) return true;
    poll(nullptr, 0, 1);
  }
  return false;
}

// The number of the system call process `pid` waits in, -1 when it waits in none.
long WaitingIn(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  return in >> number ? number : -1;
}

// True while signal `sig` waits to be taken by process `pid`.
bool Pending(pid_t pid, int sig) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
      if ((std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1) return true;
  return false;
}

// The report on standard error goes out whole when a signal interrupts its
// write: standard error is a pipe that is full, so the write waits until the
// test reads it, and meanwhile an interrupt comes. The test reads only once
// the signal has been taken, and so has cut the write short.
TEST(BlockingRead, TheReportIsWrittenWholeThoughASignalInterruptsIt) {
  if (!std::ifstream("/proc/self/syscall"))
    GTEST_SKIP() << "the system does not show here what call a process waits in (/proc/PID/syscall)";
  // Reading it, this process is in a read: under an emulator the system
  // shows its own machine's call numbers, not this program's.
  if (WaitingIn(getpid()) != SYS_read)
    GTEST_SKIP() << "the system shows another machine's call numbers here (an emulator)";
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  // The pipe filled up to its last byte, before the child's report.
  fcntl(err[1], F_SETFL, O_NONBLOCK);
  std::string filler;
  for (char block[4096] = {}; write(err[1], block, sizeof block) > 0;)
    filler.append(sizeof block, '\0');
  for (char byte = 0; write(err[1], &byte, 1) == 1;) filler += '\0';
  fcntl(err[1], F_SETFL, 0);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(err[0]);
    dup2(err[1], 2);
    SetTerminalRestorer(nullptr);
    InstallSignalHandlers();
    FatalIoError(IoOp::Write, "Smith.App", NativePath("Smith.App"), ENOSPC);
  }
  close(err[1]);
  ASSERT_TRUE(WaitUntil([&] { return WaitingIn(pid) == SYS_writev; })) << WaitingIn(pid);
  kill(pid, SIGINT);
  int status = 0;
  bool ended = false;
  // Written again and waiting once more, or ended without its report.
  EXPECT_TRUE(WaitUntil([&] {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    return ended || (!Pending(pid, SIGINT) && WaitingIn(pid) == SYS_writev);
  }));
  std::string all;
  char buf[4096];
  for (ssize_t n; (n = read(err[0], buf, sizeof buf)) != 0;)
    if (n > 0) all.append(buf, static_cast<std::size_t>(n));
  close(err[0]);
  if (!ended) waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 101);
  ASSERT_GE(all.size(), filler.size());
  EXPECT_EQ(all.substr(filler.size()),
            "Runtime error 101 at write Smith.App.\nnodapex: Smith.App: No space left on device\n");
}

}  // namespace
}  // namespace nodapex
