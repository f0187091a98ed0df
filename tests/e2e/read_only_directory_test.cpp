// A current directory that takes no file, for real: a read-only file system,
// mounted for this test alone where the system lets a test do that.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "private_mounts.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

// A read-only tmpfs at a directory of its own, in a mount namespace private to
// this test process (and the program it starts), so nothing else sees it.
class ReadOnlyMount {
 public:
  ReadOnlyMount() : base_(false), dir_(base_ / "ro") {
    if (mkdir(dir_.c_str(), 0755) != 0) {
      why_ = std::strerror(errno);
      return;
    }
    if (!EnterPrivateMounts(why_)) return;
    if (mount("tmpfs", dir_.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
      why_ = std::string("no read-only mount here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~ReadOnlyMount() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Dir() const { return dir_; }

 private:
  TempDir base_;
  std::string dir_;
  bool mounted_ = false;
  std::string why_;
};

TEST(ReadOnlyDirectory, ANormalRunEndsBeforeTheFirstScreen) {
  ReadOnlyMount ro;
  if (!ro.Mounted()) GTEST_SKIP() << ro.Why();
  RunOptions options;
  options.workDir = ro.Dir();
  options.env = {{"LC_ALL", "C"}, {"LANG", "C"}};
  TerminalSession s(NODAPEX_BINARY, options);
  EXPECT_EQ(s.WaitExit(), 150);
  EXPECT_TRUE(s.ScreenContains("Runtime error 150 at create " + ro.Dir() + ".")) << s.Dump();
  EXPECT_TRUE(s.ScreenContains("nodapex: " + ro.Dir() + ": Read-only file system")) << s.Dump();
  // The terminal was never taken: no screen of the program was drawn.
  EXPECT_FALSE(s.AltScreen());
  EXPECT_FALSE(s.ScreenContains("Node Number Request")) << s.Dump();
}

// A terminal the program cannot use is told as such, before the directory
// is tried.
TEST(ReadOnlyDirectory, AnUnusableTerminalIsToldFirst) {
  ReadOnlyMount ro;
  if (!ro.Mounted()) GTEST_SKIP() << ro.Why();
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    RunOptions options;
    options.workDir = ro.Dir();
    options.env = {{"TERM", term}, {"LC_ALL", "C"}, {"LANG", "C"}};
    TerminalSession s(NODAPEX_BINARY, options);
    EXPECT_EQ(s.WaitExit(), 1);
    EXPECT_TRUE(s.ScreenContains(std::string("nodapex: cannot use the terminal \"") + term + "\"")) << s.Dump();
    EXPECT_FALSE(s.ScreenContains("Runtime error")) << s.Dump();
  }
}

TEST(ReadOnlyDirectory, TheConfigurationModeAsksFirst) {
  ReadOnlyMount ro;
  if (!ro.Mounted()) GTEST_SKIP() << ro.Why();
  RunOptions options;
  options.workDir = ro.Dir();
  options.args = {"/C"};
  // Nothing along the search path: no copy anywhere is changed.
  options.env = {{"LC_ALL", "C"}, {"LANG", "C"}, {"PATH", ""}};
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(s.WaitForScreenText("Use Free Form Phone Number Format"));
  s.SendKeys("\r");
  ASSERT_TRUE(s.WaitForScreenText("Please enter your NetWork name"));
  s.SendKeys("\r");
  ASSERT_TRUE(s.WaitForScreenText("Please enter the Default NC Node Number"));
  s.SendKeys("\r");
  ASSERT_TRUE(s.WaitForScreenText("Please enter the Default New App Node Number"));
  s.SendKeys("\r");
  // Its file is looked for only now, and there is none in the directory.
  EXPECT_EQ(s.WaitExit(), 2);
  EXPECT_TRUE(s.ScreenContains("Runtime error 2 at open nodapex.")) << s.Dump();
}

}  // namespace
}  // namespace nodapex::e2e
