// A stop signal is only recorded when it comes; the program ends where it
// looks for it, with the terminal restored and no unfinished file left.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

TEST(CheckForSignal, EndsTheProgramBetweenBlocksOfWork) {
  TempDir dir;
  EXPECT_EXIT(
      {
        SetTerminalRestorer(SayRestored);
        InstallSignalHandlers();
        OutputFile f;
        f.Create("Smith.App");
        CheckForSignal();  // nothing has come: returns
        raise(SIGTERM);
        Say("the block of work goes on\n");
        CheckForSignal();
        Say("not reached\n");
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "^the block of work goes on\nterminal restored\n$");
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
