// A stop signal is only recorded when it comes; the program ends where it
// looks for it, with the terminal restored and no unfinished file left.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/dos.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "screen/viewer.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ListDir;
using testing::TempDir;

void Say(const char* msg) {
  ssize_t ignored = write(2, msg, std::char_traits<char>::length(msg));
  (void)ignored;
}

void SayRestored() { Say("terminal restored\n"); }

void Limit(int resource, rlim_t most) {
  struct rlimit limit = {most, most};
  setrlimit(resource, &limit);
}

// Every signal that would end the program by default ends it as terminate does.
TEST(CheckForSignal, EndsTheProgramBetweenBlocksOfWork) {
  TempDir dir;
  for (int sig : {SIGTERM, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT}) {
    SCOPED_TRACE(strsignal(sig));
    EXPECT_EXIT(
        {
          SetTerminalRestorer(SayRestored);
          InstallSignalHandlers();
          OutputFile f;
          f.Create("Smith.App");
          CheckForSignal();  // nothing has come: returns
          raise(sig);
          Say("the block of work goes on\n");
          CheckForSignal();
          Say("not reached\n");
        },
        ::testing::ExitedWithCode(128 + sig), "^the block of work goes on\nterminal restored\n$");
    EXPECT_EQ(ListDir("."), "");
  }
}

// A crash gives back what it safely can, removes the unfinished files and
// dies of its signal, so that a core dump still shows where it was.
TEST(CheckForSignal, CrashSignalsLeaveAsTheyCame) {
  TempDir dir;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS}) {
    SCOPED_TRACE(strsignal(sig));
    EXPECT_EXIT(
        {
          Limit(RLIMIT_CORE, 0);  // no core file from the test
          InstallSignalHandlers();
          SetEmergencyRestore("terminal restored\n", 2, nullptr);
          OutputFile f;
          f.Create("Smith.App");
          raise(sig);
          Say("not reached\n");
        },
        ::testing::KilledBySignal(sig), "^terminal restored\n$");
    EXPECT_EQ(ListDir("."), "");
  }
}

// Past the file size limit a write fails, and is reported as any failed write.
TEST(CheckForSignal, AWritePastTheFileSizeLimitIsAWriteFault) {
  TempDir dir;
  EXPECT_EXIT(
      {
        SetTerminalRestorer(SayRestored);
        InstallSignalHandlers();
        Limit(RLIMIT_FSIZE, 4096);
        OutputFile f;
        f.Create("Smith.App");
        f.Write(std::string(10000, 'x'));
        f.Close();
        Say("not reached\n");
      },
      ::testing::ExitedWithCode(101), "^terminal restored\nRuntime error 101 at write Smith.App.\nnodapex: Smith.App: File too large\n$");
  EXPECT_EQ(ListDir("."), "");
}

// A signal that came while long work was under way ends the program before
// the work is done.
TEST(CheckForSignal, LongWorkLooksBetweenBlocks) {
  TempDir dir;
  for (int i = 0; i < 3000; ++i) testing::WriteFile(std::to_string(i) + ".msg", "");
  std::string intro;
  for (int i = 0; i < 20000; ++i) intro += "Welcome to the net, and mind the nodelist.\r\n";
  testing::WriteFile("Intro.txt", intro);
  struct Case {
    const char* name;
    std::function<void()> work;
  } const cases[] = {
      {"a directory search", [] {
         SearchRec rec;
         FindFirst("*.MSG", faAnyFile, rec);
       }},
      {"the viewer's loading", [] { TextViewer().Load("Intro.txt"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          SetTerminalRestorer(SayRestored);
          InstallSignalHandlers();
          raise(SIGTERM);
          c.work();
          Say("the work was done\n");
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "^terminal restored\n$");
  }
}

}  // namespace
}  // namespace nodapex
