// The fatal report: the DOS run time's line, and the Unix line that says why.

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/dos.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "platform/system_calls.h"
#include "literal_regex.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::Literally;
using testing::TempDir;
using testing::WriteFile;

void WriteTheApplication() {
  OutputFile f;
  f.Create("Smith.App");
  f.WriteLine("Dear Network Coordinator,");
  f.Close();
}

void ReadTheAnswers() {
  TextFileReader r;
  r.Open(ResolveName("temp.qa"), "temp.qa");
  Text line;
  while (r.ReadLine(line)) {
  }
  r.Close();
}

TEST(FatalReport, TheSecondLineNamesTheFileAndTheSystemsReason) {
  struct Case {
    const char* what;
    std::function<void()> run;
    SystemCall call;
    unsigned nth;
    int err;
    int code;
    const char* report;
  } const cases[] = {
      {"a create on a read-only file system", WriteTheApplication, SystemCall::mkostemp, 1, EROFS,
       150, "Runtime error 150 at create Smith.App.\nnodapex: Smith.App: Read-only file system\n"},
      {"a write: the file, never its temporary", WriteTheApplication, SystemCall::write, 1, EIO, 101,
       "Runtime error 101 at write Smith.App.\nnodapex: Smith.App: Input/output error\n"},
      {"the flush, over the quota", WriteTheApplication, SystemCall::fsync, 1, EDQUOT, 101,
       "Runtime error 101 at write Smith.App.\nnodapex: Smith.App: Disk quota exceeded\n"},
      {"putting it in place", WriteTheApplication, SystemCall::rename, 1, EACCES, 5,
       "Runtime error 5 at close Smith.App.\nnodapex: Smith.App: Permission denied\n"},
      {"the directory's flush names the directory", WriteTheApplication, SystemCall::fsync, 2, EIO,
       101, "Runtime error 101 at close Smith.App.\nnodapex: .: Input/output error\n"},
      {"an open, by the name found on disk", ReadTheAnswers, SystemCall::open, 1, EACCES, 5,
       "Runtime error 5 at open temp.qa.\nnodapex: Temp.QA: Permission denied\n"},
      {"a read", ReadTheAnswers, SystemCall::read, 1, EIO, 100,
       "Runtime error 100 at read temp.qa.\nnodapex: Temp.QA: Input/output error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile("Temp.QA", "Q:Where?\r\nA:Here\r\n");
    EXPECT_EXIT(
        {
          std::setlocale(LC_ALL, "C");
          ResetSystemCalls();
          FailSystemCall(c.call, c.nth, c.err);
          c.run();
          std::exit(0);
        },
        ::testing::ExitedWithCode(c.code), "^" + Literally(c.report) + "$");
  }
}

TEST(FatalReport, WithoutASystemErrorThereIsNoSecondLine) {
  EXPECT_EXIT(FatalIoError(2, "open nodapex"), ::testing::ExitedWithCode(2),
              "^Runtime error 2 at open nodapex\\.\n$");
}

TEST(FatalReport, ControlCharactersOfANameAreNotSentToTheTerminal) {
  EXPECT_EXIT(FatalIoError(IoOp::Create, "x", NativePath("a\x1b[2Jb\nc"), EACCES),
              ::testing::ExitedWithCode(5),
              "^Runtime error 5 at create x\\.\nnodapex: a\\?\\[2Jb\\?c: Permission denied\n$");
}

}  // namespace
}  // namespace nodapex
