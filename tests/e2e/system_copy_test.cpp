// The configuration mode and the system's own copy of the program, for real:
// a copy in /usr/games, bound there from a directory of the test's own in a
// mount namespace of this test alone, so that nothing is written into the
// system's directory and no other process sees the copy.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "application_steps.h"
#include "private_mounts.h"
#include "temp_dir.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

constexpr char kGames[] = "/usr/games";

class SystemCopy {
 public:
  SystemCopy() {
    struct stat st;
    if (stat(kGames, &st) != 0 || !S_ISDIR(st.st_mode)) {
      why_ = std::string("no ") + kGames + " here";
      return;
    }
    testing::WriteFile(own_ / "nodapex", ReadFile(NODAPEX_BINARY));
    chmod((own_ / "nodapex").c_str(), 0755);
    if (!EnterPrivateMounts(why_)) return;
    if (mount(own_.path().c_str(), kGames, nullptr, MS_BIND, nullptr) != 0) {
      why_ = std::string("no bind mount here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SystemCopy() {
    if (mounted_) umount2(kGames, MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  std::string Bytes() const { return ReadFile(own_ / "nodapex"); }

 private:
  TempDir own_{false};
  bool mounted_ = false;
  std::string why_;
};

TEST(SystemCopyE2e, IsLeftAsItIsAndTheReportSaysWhatToDo) {
  SystemCopy copy;
  if (!copy.Mounted()) GTEST_SKIP() << copy.Why();
  const std::string before = copy.Bytes();
  TempDir elsewhere(false);
  const struct {
    const char* what;
    std::string here;
    std::string path;
  } runs[] = {
      {"found along PATH", elsewhere.path(), kGames},
      {"run in the system's directory", kGames, ""},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    RunOptions options;
    options.args = {"/C"};
    options.workDir = run.here;
    options.env = {{"PATH", run.path}, {"LC_ALL", "C"}, {"LANG", "C"}};
    options.cols = 120;  // the advice on a line of its own
    TerminalSession s(std::string(kGames) + "/nodapex", options);
    ASSERT_TRUE(AnswerThePrompts(s, "\r", "Metro Net", "", ""));
    EXPECT_EQ(s.WaitExit(), 2);
    EXPECT_TRUE(s.ScreenContains("Runtime error 2 at open nodapex.")) << s.Dump();
    EXPECT_TRUE(s.ScreenContains("nodapex: /usr/games/nodapex belongs to the system; copy it into "
                                 "a directory and run /C there"))
        << s.Dump();
    EXPECT_TRUE(copy.Bytes() == before) << "the system's copy was changed";
  }
}

}  // namespace
}  // namespace nodapex::e2e
