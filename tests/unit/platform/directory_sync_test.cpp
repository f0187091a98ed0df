// The directory of a file put in place is synced, so that the rename itself
// survives a crash right after it.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/output_file.h"
#include "platform/system_calls.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::TempDir;

// What was synced, and whether the file was already in place then.
std::vector<std::string> synced;

// Takes the place of fsync in the platform's table of calls: notes what it
// syncs, then syncs it.
int RecordingFsync(int fd) {
  char path[PATH_MAX] = {};
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
  struct stat st;
  bool dir = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  bool placed = access("Smith.App", F_OK) == 0;
  synced.push_back((dir ? "directory " : "file ") + std::string(path, n > 0 ? n : 0) +
                   (placed ? " after the rename" : ""));
  return fsync(fd);
}

TEST(DirectorySync, AfterTheRenameTheDirectoryIsSynced) {
  TempDir dir;
  const std::string cwd = testing::WorkingDirectory();
  ASSERT_FALSE(cwd.empty());
  synced.clear();
  ResetSystemCalls();
  SystemCalls().fsync = RecordingFsync;
  {
    OutputFile f;
    f.Create("Smith.App");
    f.WriteLine("Dear Network Coordinator,");
    f.Close();
  }
  {
    OutputFile f;  // a numbered message, put in place under a name not taken
    f.Create("Temp.msg");
    f.WriteLine("text");
    EXPECT_TRUE(f.CloseAsNew(NativePath("."), "1.msg", "1.msg"));
  }
  ResetSystemCalls();
  ASSERT_EQ(synced.size(), 4u);
  EXPECT_EQ(synced[0].rfind("file " + cwd + "/.Smith.App.", 0), 0u) << synced[0];
  EXPECT_EQ(synced[1], "directory " + cwd + " after the rename");
  EXPECT_EQ(synced[3], "directory " + cwd + " after the rename");
}

}  // namespace
}  // namespace nodapex
