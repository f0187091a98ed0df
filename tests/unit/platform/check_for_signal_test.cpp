// A stop signal is only recorded when it comes; the program ends where it
// looks for it, with the terminal restored and no unfinished file left.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "entry/run_questionnaire.h"
#include "output/highest_message_number.h"
#include "output/write_application_file.h"
#include "platform/dos.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "platform/signals.h"
#include "platform/system_calls.h"
#include "program_state.h"
#include "screen/viewer.h"
#include "scripted_terminal.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ListDir;
using testing::Say;
using testing::TempDir;

void Limit(int resource, rlim_t most) {
  struct rlimit limit = {most, most};
  setrlimit(resource, &limit);
}

// Every signal that would end the program by default ends it as terminate
// does, the real-time ones too.
TEST(CheckForSignal, EndsTheProgramBetweenBlocksOfWork) {
  TempDir dir;
  for (int sig : {SIGTERM, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGRTMIN,
                  SIGRTMIN + 1, (SIGRTMIN + SIGRTMAX) / 2, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(sig));
    EXPECT_EXIT(
        {
          SetTerminalRestorer(testing::SayTerminalRestored);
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

// Goes deeper until the stack runs out.
int Deeper(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return depth < 0 ? 0 : Deeper(depth + 1) + frame[0];
}

// A stack overflow leaves the crash handler no stack but its own: it still
// gives the terminal back and removes the unfinished file.
TEST(CheckForSignal, AStackOverflowStillRestoresTheTerminal) {
  TempDir dir;
  EXPECT_EXIT(
      {
        Limit(RLIMIT_CORE, 0);
        Limit(RLIMIT_STACK, 1 << 20);  // for the child's own stack only: it runs out sooner
        InstallSignalHandlers();
        SetEmergencyRestore("terminal restored\n", 2, nullptr);
        OutputFile f;
        f.Create("Smith.App");
        Deeper(0);
        Say("not reached\n");
      },
      ::testing::KilledBySignal(SIGSEGV), "^terminal restored\n$");
  EXPECT_EQ(ListDir("."), "");
}

// Past the file size limit a write fails, and is reported as any failed write.
TEST(CheckForSignal, AWritePastTheFileSizeLimitIsAWriteFault) {
  TempDir dir;
  EXPECT_EXIT(
      {
        SetTerminalRestorer(testing::SayTerminalRestored);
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
          SetTerminalRestorer(testing::SayTerminalRestored);
          InstallSignalHandlers();
          raise(SIGTERM);
          c.work();
          Say("the work was done\n");
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "^terminal restored\n$");
  }
}

// The kind of call a signal comes during, and how many of them may be made
// in all before the program ends.
SystemCall watched;
unsigned heardWithin;

// The signal comes while the first call of the watched kind is made.
void SignalAtFirstWatched(SystemCall call, unsigned nth) {
  if (call == watched && nth == 1) raise(SIGTERM);
}

void SayRestoredAndWhen() {
  char msg[96];
  unsigned made = SystemCallCount(watched);
  std::snprintf(msg, sizeof msg, "terminal restored %s (%u %s calls)\n",
                made <= heardWithin ? "in time" : "late", made, SystemCallName(watched));
  Say(msg);
}

// Each loop over a file's data or a directory's entries hears a signal that
// came during it within a block or two, however much is left: the program
// ends without the work done and without a file half-written.
TEST(CheckForSignal, EveryLongReadHearsItBetweenBlocks) {
  std::string manyLines;
  for (int i = 0; i < 20000; ++i) manyLines += "Q: Hours online? \r\nA:24\r\n";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> work;
    SystemCall call;
    unsigned within;
  } const cases[] = {
      {"the questionnaire, one line without an end",
       [] { testing::WriteFile("Nodapex.ext", std::string(1 << 20, 'x')); },
       [] { RunQuestionnaire(); }, SystemCall::read, 2},
      {"the answers copied into the application",
       [&] { testing::WriteFile("Temp.QA", manyLines); },
       [] {
         testing::ApplicantOfDallas();
         WriteApplicationFile();
       },
       SystemCall::read, 2},
      {"the numbering of messages",
       [] {
         for (int i = 0; i < 3000; ++i) testing::WriteFile(std::to_string(i) + ".msg", "");
       },
       [] { HighestMessageNumber(Text(".")); }, SystemCall::readdir, 1025},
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
          watched = c.call;
          heardWithin = c.within;
          SetTerminalRestorer(SayRestoredAndWhen);
          InstallSignalHandlers();
          SetSystemCallObserver(SignalAtFirstWatched);
          c.work();
          Say("the work was done\n");
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "^terminal restored in time ");
    EXPECT_EQ(ListDir("."), before);
  }
}

}  // namespace
}  // namespace nodapex
