// Numbering: the highest stored message of a netmail directory.

#include "output/highest_message_number.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "output/message_numbering.h"
#include "platform/system_calls.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::TempDir;

TEST(HighestMessageNumber, OrdinaryMessageFilesOnly) {
  struct Case {
    const char* what;
    std::vector<const char*> files, dirs, links;  // links point at "target.txt"
    int highest;
  } const cases[] = {
      {"an empty directory", {}, {}, {}, 1},
      {"only 1.msg", {"1.msg"}, {}, {}, 1},
      {"1, 5 and 12 in any case", {"1.MSG", "5.msg", "12.Msg"}, {}, {}, 12},
      {"names that are no number count 0", {"README.MSG", "0.msg", "0007.msg"}, {}, {}, 7},
      {"other extensions", {"90.txt", "91.msg.bak", "92msg", "3.msg"}, {}, {}, 3},
      {"hidden files and directories", {".99.msg", "4.msg"}, {"50.msg"}, {}, 4},
      {"a link to a file counts", {"2.msg", "target.txt"}, {}, {"7.msg"}, 7},
      {"the last number", {"32767.msg", "5.msg"}, {}, {}, 32767},
      {"a negative number", {"-5.msg"}, {}, {}, 1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const char* f : c.files) dir.Write(f, "");
    for (const char* d : c.dirs) mkdir(d, 0755);
    for (const char* l : c.links) ASSERT_EQ(symlink("target.txt", l), 0);
    EXPECT_EQ(HighestMessageNumber(Text(dir.path())), c.highest) << c.what;
    EXPECT_EQ(HighestMessageNumber("."), c.highest) << c.what;
  }
}

TEST(HighestMessageNumber, LinksToDirectoriesAndDanglingLinksDoNotCount) {
  TempDir dir;
  dir.Write("3.msg", "");
  mkdir("sub", 0755);
  ASSERT_EQ(symlink("sub", "8.msg"), 0);
  ASSERT_EQ(symlink("nowhere", "9.msg"), 0);
  EXPECT_EQ(HighestMessageNumber("./"), 3);
}

TEST(HighestMessageNumber, DirectoryFoundWithoutRegardToCaseAndMissingOne) {
  TempDir dir;
  mkdir("NetMail", 0755);
  testing::WriteFile("NetMail/6.msg", "");
  EXPECT_EQ(HighestMessageNumber("netmail"), 6);
  EXPECT_EQ(HighestMessageNumber("nowhere"), 1);
}

// Every name "N.msg" an entry holds, in any case, is taken, whatever the
// entry is; other names take no number.
TEST(MessageNumbering, StepsOverTheNamesTakenInAnyCase) {
  struct Case {
    const char* what;
    std::vector<const char*> files, dirs;
    int from, free;
  } const cases[] = {
      {"an empty directory", {}, {}, 2, 2},
      {"files and directories in any case", {"2.MSG", "3.msg"}, {"4.Msg", "5.mSG"}, 2, 6},
      {"a gap is free", {"2.msg", "4.msg"}, {}, 2, 3},
      {"leading zeros name no taken number", {"02.msg", "2.msg.bak", "2msg", ".3.msg"}, {}, 2, 2},
      {"other extensions", {"2.txt", "2"}, {}, 2, 2},
      {"none left", {"32766.msg"}, {"32767.MSG"}, 32766, 0},
      {"past the last", {}, {}, 32768, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const char* f : c.files) dir.Write(f, "");
    for (const char* d : c.dirs) mkdir(d, 0755);
    EXPECT_EQ(MessageNumbering(NativePath(".")).FreeFrom(c.from), c.free);
  }
}

// However many names are taken, the directory is read once: no number
// stepped over costs another look at it.
TEST(MessageNumbering, ReadsTheDirectoryOnce) {
  TempDir dir;
  dir.Write("1.msg", "");
  // Directories in capitals: not counted, and not found by their name as
  // the program spells it.
  const int taken = 2000;
  for (int n = 2; n <= taken + 1; ++n) mkdir((std::to_string(n) + ".MSG").c_str(), 0755);
  ResetSystemCalls();
  const MessageNumbering numbering(NativePath("."));
  EXPECT_EQ(numbering.Highest(), 1);
  EXPECT_EQ(numbering.FreeFrom(numbering.Highest() + 1), taken + 2);
  EXPECT_EQ(numbering.FreeFrom(taken + 3), taken + 3);
  EXPECT_EQ(SystemCallCount(SystemCall::opendir), 1u);
  // Each entry, "." and "..", and the end.
  EXPECT_EQ(SystemCallCount(SystemCall::readdir), taken + 1u + 3u);
  ResetSystemCalls();
}

}  // namespace
}  // namespace nodapex
