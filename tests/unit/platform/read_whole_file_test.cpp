// Reading a file whole within a limit: what is read, and, for a file the
// program can do without, what is passed over without ending the program.

#include "platform/input_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::TempDir;

TEST(ReadWholeFile, WholeSmallRegularFilesOnly) {
  TempDir dir;
  const std::size_t kLimit = 100000;  // more than one block of the reader
  dir.Write("at-limit", std::string(kLimit, 'a'));
  dir.Write("over-limit", std::string(kLimit + 1, 'b'));
  dir.Write("empty", "");
  ASSERT_EQ(symlink("at-limit", (dir / "link").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
  ASSERT_EQ(mkdir((dir / "directory").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);  // no writer: opening must not wait
  ASSERT_EQ(symlink("/dev/zero", (dir / "zeros").c_str()), 0);
  struct Case {
    const char* name;
    bool read;
    std::size_t size;
  };
  const Case cases[] = {
      {"at-limit", true, kLimit}, {"link", true, kLimit},   {"empty", true, 0},
      {"over-limit", false, 0},   {"missing", false, 0},    {"dangling", false, 0},
      {"directory", false, 0},    {"fifo", false, 0},       {"zeros", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "left from before";
    const NativePath path(dir / c.name);
    EXPECT_EQ(ReadWholeFile(path, c.name, kLimit, bytes, WholeFileFailure::PassedOver) ==
                  WholeFile::Read,
              c.read);
    EXPECT_EQ(bytes.size(), c.size);
  }
}

}  // namespace
}  // namespace nodapex
