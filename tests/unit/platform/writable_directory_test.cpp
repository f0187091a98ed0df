// The check at start that the current directory takes a new file.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/output_file.h"
#include "platform/system_calls.h"
#include "literal_regex.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ListDir;
using testing::Literally;
using testing::TempDir;
using testing::WorkingDirectory;

TEST(WritableCurrentDirectory, AWritableOneIsLeftAsItWas) {
  TempDir dir;
  RequireWritableCurrentDirectory();
  EXPECT_EQ(ListDir("."), "");
}

TEST(WritableCurrentDirectory, OneThatTakesNoFileEndsTheProgramNamingIt) {
  // Root is refused nothing by permission bits: the system's refusals are
  // played through its table of calls.
  struct Case {
    const char* what;
    SystemCall call;
    int err;
    int code;
    const char* reason;
  } const cases[] = {
      {"no permission", SystemCall::mkostemp, EACCES, 5, "Permission denied"},
      {"a read-only file system", SystemCall::mkostemp, EROFS, 150, "Read-only file system"},
      {"a full disk", SystemCall::mkostemp, ENOSPC, 101, "No space left on device"},
      {"the test file cannot be removed", SystemCall::unlink, EIO, 101, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string report = "Runtime error " + std::to_string(c.code) + " at create " + WorkingDirectory() +
                               ".\nnodapex: " + WorkingDirectory() + ": " + c.reason + "\n";
    EXPECT_EXIT(
        {
          std::setlocale(LC_ALL, "C");
          ResetSystemCalls();
          FailSystemCall(c.call, 1, c.err);
          RequireWritableCurrentDirectory();
          std::exit(0);
        },
        ::testing::ExitedWithCode(c.code), "^" + Literally(report) + "$");
    EXPECT_EQ(ListDir("."), "");  // the end of the program removed the test file
  }
}

TEST(WritableCurrentDirectory, ADirectoryWithoutWritePermission) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
  TempDir dir;
  ASSERT_EQ(chmod(".", 0555), 0);
  EXPECT_EXIT(RequireWritableCurrentDirectory(), ::testing::ExitedWithCode(5),
              "^" + Literally("Runtime error 5 at create " + WorkingDirectory() + ".\nnodapex: " + WorkingDirectory() +
                              ": Permission denied\n") +
                  "$");
  chmod(".", 0755);
}

}  // namespace
}  // namespace nodapex
