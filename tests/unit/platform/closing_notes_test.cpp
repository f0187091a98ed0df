// The lines that the end of the program writes to standard output.

#include "platform/closing_notes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ReadFile;
using testing::TempDir;

TEST(ClosingNotes, WrittenAtTheEndInTheirOrderOnce) {
  ClearClosingNotes();
  AddClosingNote("nodapex: one");
  AddClosingNote("nodapex: two");
  EXPECT_EQ(ClosingNotes(), (std::vector<std::string>{"nodapex: one", "nodapex: two"}));
  ::testing::internal::CaptureStdout();
  WriteClosingNotes(true);
  WriteClosingNotes(true);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "nodapex: one\nnodapex: two\n");
  EXPECT_TRUE(ClosingNotes().empty());
  // The end of the program writes them, after the terminal is given back.
  TempDir dir;
  AddClosingNote("nodapex: at the end");
  EXPECT_EXIT(
      {
        if (!std::freopen("out", "w", stdout)) std::abort();
        EndProgram(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile("out"), "nodapex: at the end\n");
  ClearClosingNotes();
}

}  // namespace
}  // namespace nodapex
