// A stop signal is only recorded when it comes; the program ends where it
// looks for it, with the terminal restored and no unfinished file left.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/files.h"
#include "platform/signals.h"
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
  EXPECT_EXIT(
      {
        SetTerminalRestorer(SayRestored);
        InstallSignalHandlers();
        raise(SIGTERM);
        SearchRec rec;
        FindFirst("*.MSG", faAnyFile, rec);
        Say("the search ended\n");
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "^terminal restored\n$");
}

}  // namespace
}  // namespace nodapex
