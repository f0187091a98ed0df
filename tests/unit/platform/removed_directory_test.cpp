// A current directory removed while the program runs.

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::TempDir;

TEST(RemovedCurrentDirectory, IsPathNotFound) {
  TempDir dir;
  ASSERT_EQ(rmdir(dir.path().c_str()), 0);
  EXPECT_EXIT(
      {
        OutputFile f;
        f.Create("Smith.App");
      },
      ::testing::ExitedWithCode(3),
      "^Runtime error 3 at create Smith.App\\.\nnodapex: Smith.App: No such file or directory\n$");
  EXPECT_EXIT(
      {
        TextFileReader r;
        r.Open(ResolveName("Temp.QA"), "Temp.QA");
      },
      ::testing::ExitedWithCode(3),
      "^Runtime error 3 at open Temp.QA\\.\nnodapex: Temp.QA: No such file or directory\n$");
}

}  // namespace
}  // namespace nodapex
