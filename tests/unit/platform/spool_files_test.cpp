// Files in a directory another program shares: identities, busy flags,
// directories made for that program's user, and files read there.

#include "platform/spool_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "literal_regex.h"
#include "platform/program_end.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::Exists;
using testing::ListDir;
using testing::TempDir;
using testing::WriteFile;

TEST(SpoolFiles, AFileIsKnownByItselfNotByItsPath) {
  TempDir dir;
  WriteFile("config", "x");
  WriteFile("other", "x");
  ASSERT_EQ(symlink("config", "link"), 0);
  const std::string id = FileIdentity(NativePath("config"));
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(FileIdentity(NativePath(".//config")), id);
  EXPECT_EQ(FileIdentity(NativePath("link")), id);
  const std::string name = dir.path().substr(dir.path().rfind('/') + 1);
  EXPECT_EQ(FileIdentity(NativePath(dir.path() + "/../" + name + "/config")), id);
  EXPECT_NE(FileIdentity(NativePath("other")), id);
  EXPECT_EQ(FileIdentity(NativePath("missing")), "");
}

TEST(SpoolFiles, ADirectoryFilesCanBeCreatedIn) {
  TempDir dir;
  mkdir("open", 0755);
  mkdir("closed", 0555);
  WriteFile("file", "");
  EXPECT_TRUE(CanCreateFilesIn(NativePath("open")));
  EXPECT_FALSE(CanCreateFilesIn(NativePath("file")));
  EXPECT_FALSE(CanCreateFilesIn(NativePath("missing")));
  if (geteuid() != 0) {
    EXPECT_FALSE(CanCreateFilesIn(NativePath("closed")));
  }
}

TEST(SpoolFiles, ABusyFlagIsCreatedOnlyWhereNothingIs) {
  TempDir dir;
  {
    BusyFlag flag;
    EXPECT_EQ(flag.Create(NativePath("01e20000.bsy"), std::nullopt), 0);
    EXPECT_TRUE(Exists("01e20000.bsy"));
    BusyFlag second;
    EXPECT_EQ(second.Create(NativePath("01e20000.bsy"), std::nullopt), EEXIST);
    second.Remove();
    EXPECT_TRUE(Exists("01e20000.bsy"));  // not the second's to remove
  }
  EXPECT_FALSE(Exists("01e20000.bsy"));  // gone with the flag that made it
  // A link at the name is something there, never followed.
  ASSERT_EQ(symlink("elsewhere", "01e20000.bsy"), 0);
  BusyFlag flag;
  EXPECT_EQ(flag.Create(NativePath("01e20000.bsy"), std::nullopt), EEXIST);
  EXPECT_FALSE(Exists("elsewhere"));
}

TEST(SpoolFiles, EveryEndOfTheProgramRemovesABusyFlag) {
  TempDir dir;
  BusyFlag flag;
  ASSERT_EQ(flag.Create(NativePath("01e20000.bsy"), std::nullopt), 0);
  RemoveTemporaryFiles();  // what a signal's end, or a fatal report, does
  EXPECT_EQ(ListDir("."), "");
}

TEST(SpoolFiles, ADirectoryMadeOrFound) {
  TempDir dir;
  EXPECT_TRUE(MakeDirectory(NativePath("made"), "made", std::nullopt));
  EXPECT_FALSE(MakeDirectory(NativePath("made"), "made", std::nullopt));
  mkdir("elsewhere", 0755);
  ASSERT_EQ(symlink("elsewhere", "linked"), 0);
  WriteFile("file", "");
  EXPECT_EXIT(MakeDirectory(NativePath("linked"), "linked", std::nullopt),
              ::testing::ExitedWithCode(3),
              "^Runtime error 3 at create linked\\.\nnodapex: linked: Not a directory\n$");
  EXPECT_EXIT(MakeDirectory(NativePath("file"), "file", std::nullopt), ::testing::ExitedWithCode(3),
              "^Runtime error 3 at create file\\.\nnodapex: file: Not a directory\n$");
  EXPECT_EXIT(MakeDirectory(NativePath("missing/made"), "missing/made", std::nullopt),
              ::testing::ExitedWithCode(3), "^Runtime error 3 at create missing/made\\.\n");
}

TEST(SpoolFiles, AFileReadWhereItIs) {
  TempDir dir;
  WriteFile("01e20000.flo", "^/srv/a\n");
  ASSERT_EQ(symlink("01e20000.flo", "link.flo"), 0);
  mkdir("dir.flo", 0755);
  std::string bytes;
  EXPECT_TRUE(ReadFileHere(NativePath("01e20000.flo"), "01e20000.flo", 100, bytes));
  EXPECT_EQ(bytes, "^/srv/a\n");
  EXPECT_FALSE(ReadFileHere(NativePath("none.flo"), "none.flo", 100, bytes));
  EXPECT_EQ(bytes, "");
  const struct {
    const char* name;
    std::size_t limit;
    int code;
    std::string report;
  } refused[] = {
      {"link.flo", 100, 100, "open link.flo.\nnodapex: link.flo: Too many levels of symbolic links"},
      {"dir.flo", 100, 5, "open dir.flo.\nnodapex: dir.flo: Is a directory"},
      {"01e20000.flo", 7, 101, "read 01e20000.flo.\nnodapex: 01e20000.flo: File too large"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EXIT(ReadFileHere(NativePath(r.name), r.name, r.limit, bytes),
                ::testing::ExitedWithCode(r.code),
                "^" + testing::Literally("Runtime error " + std::to_string(r.code) + " at " +
                                         r.report) + "\n$");
  }
}

}  // namespace
}  // namespace nodapex
