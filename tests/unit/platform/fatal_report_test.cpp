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
  // A C1 control in a UTF-8 name: CSI (U+009B) would clear the screen.
  EXPECT_EXIT(FatalIoError(IoOp::Create, "x", NativePath("/tmp/\xC2\x9B" "2J"), EROFS),
              ::testing::ExitedWithCode(150),
              "^Runtime error 150 at create x\\.\nnodapex: /tmp/\\?2J: Read-only file system\n$");
}

// C0, DEL and C1 controls become "?", whether the name is UTF-8 or bytes of a
// single-byte character set; every other character is left as it is.
TEST(PrintableName, MasksEveryControlAndNothingElse) {
  const struct {
    const char* what;
    std::string name, shown;
  } cases[] = {
      {"empty", "", ""},
      {"plain", "Smith.App", "Smith.App"},
      {"C0 and DEL", "a\x01\tb\x1b" "c\x7F", "a??b?c?"},
      {"UTF-8 letters, those whose bytes reach 0x80 to 0x9F too", "J\xC3\xBCrgen \xC3\x9C\xC3\x80",
       "J\xC3\xBCrgen \xC3\x9C\xC3\x80"},
      {"UTF-8 C1: one mark a character", "\xC2\x80x\xC2\x9B" "2J\xC2\x9F", "?x?2J?"},
      {"U+00A0, the first after C1", "\xC2\xA0", "\xC2\xA0"},
      {"single-byte C1: one mark a byte", "a\x9B" "2J\x80\x9F", "a?2J??"},
      {"Latin-1 letters are kept", "J\xFCrgen \xE9t\xE9", "J\xFCrgen \xE9t\xE9"},
      {"a lead byte without its continuation", "\xC2" "a\xC2", "\xC2" "a\xC2"},
      {"an overlong form of CSI is no sequence", "\xC0\x9B", "\xC0?"},
      {"a three-byte character", "\xE2\x94\x80", "\xE2\x94\x80"},
      {"a cut sequence: its C1 byte stands alone", "\xE2\x94\x1b", "\xE2??"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableName(c.name), c.shown) << c.what;
}

}  // namespace
}  // namespace nodapex
