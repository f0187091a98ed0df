// Numbering: the highest stored message of a netmail directory.

#include "output/highest_message_number.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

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

}  // namespace
}  // namespace nodapex
