// The permission bits of a file written over another.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/output_file.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

mode_t ModeOf(const char* name) {
  struct stat st;
  return lstat(name, &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ReplacedFilePermissions, OnlyTheReplacedFilesOwnPermissionBits) {
  mode_t mask = umask(022);
  struct Case {
    const char* name;
    mode_t old;
    bool throughLink;
    mode_t expected;
  } const cases[] = {
      {"a file of that name", 0640, false, 0640},
      {"set-uid, set-gid and sticky bits dropped", 07750, false, 0750},
      {"a link to a file: as a new file", 04755, true, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const char* old = c.throughLink ? "target" : "Smith.App";
    WriteFile(old, "old");
    ASSERT_EQ(chmod(old, c.old), 0);
    if (c.throughLink) {
      ASSERT_EQ(symlink("target", "Smith.App"), 0);
    }
    OutputFile f;
    f.Create("Smith.App");
    f.WriteLine("new");
    f.Close();
    EXPECT_EQ(ModeOf("Smith.App"), c.expected);
    if (c.throughLink) {
      EXPECT_EQ(ModeOf("target"), c.old);  // the link's target is left alone
      EXPECT_EQ(ReadFile("target"), "old");
    }
  }
  umask(mask);
}

}  // namespace
}  // namespace nodapex
