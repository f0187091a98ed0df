#include "config/run_configuration.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "config/patch_settings_image.h"
#include "config/search_directories.h"
#include "config/write_settings.h"
#include "literal_regex.h"
#include "platform/input_file.h"
#include "platform/system_programs.h"
#include "scripted_terminal.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::AppTest;
using testing::ListDir;
using testing::Literally;
using testing::ProgramEnded;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using testing::WriteProgramLike;

const SettingsBlock kDelivered{"Nodapex v3.26", false, "", "999"};

TEST(PatchSettingsImage, OnlyABlockOfThisLayoutIsPatched) {
  const std::string head = "\x7F" "ELF code before the block";
  const std::string block = SettingsImageBytes(kDelivered);
  const std::string image = head + block + "and after it";
  const long long at = static_cast<long long>(head.size());
  const SettingsBlock metro{"Metro Net", true, "1:482/0", "600"};

  std::optional<std::string> patched = PatchSettingsImage(image, at, metro);
  ASSERT_TRUE(patched);
  EXPECT_EQ(*patched, head + SettingsImageBytes(metro) + "and after it");

  auto with = [&](std::size_t pos, char byte) {
    std::string s = image;
    s[at + pos] = byte;
    return s;
  };
  const struct {
    const char* what;
    std::string bytes;
    long long offset;
  } refused[] = {
      {"wrong signature", with(0, 'n'), at},
      {"not at that place", image, at + 1},
      {"before the file", image, -1},
      {"running past the end", head + block.substr(0, block.size() - 1), at},
      {"something in a text's unused room", with(17 + 13, 'x'), at},
      {"a flag that is no flag", with(16 + 256, 2), at},
  };
  for (const auto& r : refused) EXPECT_FALSE(PatchSettingsImage(r.bytes, r.offset, metro)) << r.what;
}

TEST(PatchSettingsImage, FullLengthValuesFillTheirFieldsOnly) {
  const std::string image = SettingsImageBytes(kDelivered);
  SettingsBlock longest{Text(std::string(300, 'n')), false, Text(std::string(255, 'c')),
                        Text(std::string(255, '9'))};
  std::optional<std::string> patched = PatchSettingsImage(image, 0, longest);
  ASSERT_TRUE(patched);
  ASSERT_EQ(patched->size(), image.size());
  SettingsBlock back;
  ASSERT_TRUE(ParseSettingsImage(*patched, back));
  EXPECT_EQ(back.networkName, Text(std::string(255, 'n')));
  EXPECT_FALSE(back.freeFormPhone);
  EXPECT_EQ(back.defaultNcNode, longest.defaultNcNode);
  EXPECT_EQ(back.defaultNewNode, longest.defaultNewNode);
  // And the result is a block of the layout again.
  EXPECT_TRUE(PatchSettingsImage(*patched, 0, kDelivered));
}

TEST(SearchDirectories, CurrentDirectoryThenEachEntry) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"", {""}},
      {"/usr/bin", {"", "/usr/bin"}},
      {"/a:/b/", {"", "/a", "/b/"}},
      {"/a::bin", {"", "/a", "", "bin"}},
      {":", {"", "", ""}},
      {"/a:", {"", "/a", ""}},
  };
  for (const auto& [path, dirs] : cases) EXPECT_EQ(SearchDirectories(path), dirs) << path;
}

SettingsBlock BlockIn(const std::string& path) {
  std::string bytes = ReadFile(path);
  SettingsBlock found;
  if (bytes.size() >= SettingsFileOffset() + sizeof(SettingsImage))
    ParseSettingsImage(bytes.substr(SettingsFileOffset(), sizeof(SettingsImage)), found);
  return found;
}

class ConfigurationTest : public AppTest {
 protected:
  void SetUp() override {
    const char* path = getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", "", 1);
    AppTest::SetUp();
    term.RecordShows(true);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    AppTest::TearDown();
  }
  // Runs the mode to its end: the exit code, or -1 when the script ran dry.
  int Run() {
    try {
      RunConfiguration();
    } catch (const ProgramEnded& end) {
      return end.code;
    } catch (const ScriptExhausted&) {
      return -1;
    }
    return -2;
  }
  TempDir dir;
  std::string oldPath_;
};

TEST_F(ConfigurationTest, ScreensAndTheNewValuesInTheExecutable) {
  WriteProgramLike("nodapex", kDelivered);
  const std::size_t size = ReadFile("nodapex").size();
  term.Add({Key::Esc, 'y'});  // Escape only sounds the tone
  term.Type("Metro Net\r\r600\r");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Your update has been coded into nodapex !\n");
  SettingsBlock stored = BlockIn("nodapex");
  EXPECT_EQ(stored.networkName, Text("Metro Net"));
  EXPECT_TRUE(stored.freeFormPhone);
  EXPECT_EQ(stored.defaultNcNode, Text(""));
  EXPECT_EQ(stored.defaultNewNode, Text("600"));
  EXPECT_EQ(ReadFile("nodapex").size(), size);
  EXPECT_EQ(ListDir("."), "nodapex");
  EXPECT_EQ(term.Bells(), 1);
  EXPECT_EQ(term.Restores(), 1);

  const std::vector<Grid>& shown = term.ShownHistory();
  ASSERT_FALSE(shown.empty());
  const Grid& first = shown.front();
  EXPECT_NE(first.Row(2).find("Nodapex v3.26 Node Number Request & Update Utility"),
            std::string::npos);
  EXPECT_EQ(first.Row(17, 6, 73),
            "≡ This is useful if you have international nodes, Nodapex will not ≡");
  EXPECT_EQ(first.At(6, 17).attr, Attr(0, 7));
  EXPECT_EQ(first.Row(14, 20, 59), "│ Use Free Form Phone Number Format ? N│");
  EXPECT_EQ(first.At(20, 14).attr, Attr(11, 1));
  EXPECT_EQ(first.At(21, 14).attr, Attr(15, 1));
  EXPECT_EQ(first.At(58, 14).attr, Attr(0, 7));
  EXPECT_EQ(first.At(1, 25).ch, 177);
  EXPECT_TRUE(term.EverShowed(14, "│Please enter your NetWork name Nodapex v3.26······················│"));
  EXPECT_TRUE(term.EverShowed(14, "│Please enter the Default New App Node Number 999·················│"));
  EXPECT_TRUE(term.EverShowed(17, "≡ Use NODE number ONLY the NET number will be added automatically ≡"));
  const Grid& last = shown.back();
  EXPECT_EQ(last.Row(12, 1, 41), "Your update has been coded into nodapex !");
  EXPECT_EQ(last.At(1, 12).attr, Attr(14, 0));
  EXPECT_EQ(last.At(1, 5).attr, Attr(0, 0));
  EXPECT_EQ(last.cursor.row, 20);
  EXPECT_EQ(last.cursor.col, 1);
  EXPECT_TRUE(last.cursor.visible);
}

TEST_F(ConfigurationTest, StoredValuesOfferedCutToTheirFields) {
  SettingsBlock longer{Text(std::string(40, 'N')), false, Text(std::string(30, '1')),
                       Text(std::string(25, '9'))};
  WriteProgramLike("nodapex", kDelivered);
  settings = longer;
  term.Type("\r\r\r\r");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run(), 0);
  ::testing::internal::GetCapturedStdout();
  SettingsBlock stored = BlockIn("nodapex");
  EXPECT_EQ(stored.networkName, Text(std::string(35, 'N')));
  EXPECT_EQ(stored.defaultNcNode, Text(std::string(20, '1')));
  EXPECT_EQ(stored.defaultNewNode, Text(std::string(20, '9')));
}

TEST_F(ConfigurationTest, EmptyNameOrNewNodeEndsWithoutWriting) {
  // A first key erases the field; Backspace takes the one typed.
  const std::vector<std::vector<ScriptItem>> scripts = {
      {Key::Enter, 'x', Key::Backspace, Key::Enter},
      {Key::Enter, Key::Enter, Key::Enter, 'x', Key::Backspace, Key::Enter},
  };
  for (const auto& script : scripts) {
    Fresh();
    WriteProgramLike("nodapex", kDelivered);
    const std::string before = ReadFile("nodapex");
    for (const ScriptItem& item : script) term.Add(item);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(term.ScriptDone());
    EXPECT_EQ(ReadFile("nodapex"), before);
    EXPECT_EQ(term.Restores(), 1);
  }
}

TEST_F(ConfigurationTest, FirstCopyOfThisProgramOnTheWayIsWritten) {
  TempDir other(false), mine(false);
  // On the path: a foreign "NODAPEX" with the signature elsewhere in it, an
  // empty entry (the current directory, empty here), then this program.
  const std::string foreign = "#!/bin/sh\n# Nodapex Settings\n";
  WriteFile(other / "NODAPEX", foreign);
  WriteProgramLike(mine / "nodapex", kDelivered, 0751);
  setenv("PATH", (other.path() + "::" + mine.path() + "/").c_str(), 1);
  settings.networkName = "Metro Net";
  EXPECT_EQ(WriteSettings(), mine.path() + "/nodapex");
  EXPECT_EQ(ReadFile(other / "NODAPEX"), foreign);
  EXPECT_EQ(BlockIn(mine / "nodapex").networkName, Text("Metro Net"));
  struct stat st;
  ASSERT_EQ(stat((mine / "nodapex").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  EXPECT_EQ(ListDir(mine.path()), "nodapex");

  // A copy in the current directory, in another case, comes first.
  WriteProgramLike("NodApex", kDelivered);
  settings.networkName = "Other Net";
  EXPECT_EQ(WriteSettings(), "NodApex");
  EXPECT_EQ(BlockIn("NodApex").networkName, Text("Other Net"));
  EXPECT_EQ(BlockIn(mine / "nodapex").networkName, Text("Metro Net"));
}

// A file larger than any the program reads whole is not read: it cannot be
// this program, even with a settings block where this program keeps its own.
TEST_F(ConfigurationTest, AFileTooLargeToBeThisProgramIsPassedOver) {
  TempDir huge(false), mine(false);
  WriteProgramLike(huge / "nodapex", kDelivered);
  ASSERT_EQ(truncate((huge / "nodapex").c_str(), static_cast<off_t>(kWholeFileLimit) + 1), 0);
  WriteProgramLike(mine / "nodapex", kDelivered);
  setenv("PATH", (huge.path() + ":" + mine.path()).c_str(), 1);
  settings.networkName = "Metro Net";
  EXPECT_EQ(WriteSettings(), mine.path() + "/nodapex");
  EXPECT_EQ(BlockIn(huge / "nodapex").networkName, kDelivered.networkName);
  EXPECT_EQ(BlockIn(mine / "nodapex").networkName, Text("Metro Net"));
}

TEST_F(ConfigurationTest, TheReplacedFileKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
  WriteProgramLike("nodapex", kDelivered, 0750);
  ASSERT_EQ(chown("nodapex", 65534, 65534), 0);
  settings.networkName = "Metro Net";
  EXPECT_EQ(WriteSettings(), "nodapex");
  struct stat st;
  ASSERT_EQ(stat("nodapex", &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  EXPECT_EQ(BlockIn("nodapex").networkName, Text("Metro Net"));
}

TEST_F(ConfigurationTest, NoCopyFoundIsFatal) {
  WriteFile("nodapex", "not this program");
  ASSERT_EQ(mkdir("Nodapex", 0755), 0);
  EXPECT_EXIT(WriteSettings(), ::testing::ExitedWithCode(2), "Runtime error 2 at open nodapex\\.");
}

// The system's own copy is left as it is, however the search reaches it,
// and the search goes on; with none left, the report says what to do. The
// system's directories are the test's own: "bin", a link to "usr/bin" as
// Debian's /bin is, so that a copy in "usr/bin" is known only by the listed
// link's real path; "usr/sbin"; and "usr/games", which does not exist.
TEST_F(ConfigurationTest, TheSystemsCopyIsPassedOverHoweverItIsReached) {
  struct Case {
    const char* what;
    const char* here;  // the current directory under the root; nullptr: the test's own
    std::vector<std::string> path;                           // under the root
    std::vector<std::string> copies;                         // under the root
    std::vector<std::pair<std::string, std::string>> links;  // a link and what it holds
    const char* written;  // the copy changed, or nullptr
    const char* named;    // else the system's copy the report names, or nullptr
  } const cases[] = {
      {"a PATH entry that is the system's directory", nullptr, {"usr/bin"}, {"usr/bin/nodapex"},
       {}, nullptr, "usr/bin/nodapex"},
      {"a PATH entry that is a link to it", nullptr, {"bin"}, {"usr/bin/nodapex"}, {}, nullptr,
       "usr/bin/nodapex"},
      {"a link in ~/bin to the system's copy", nullptr, {"home/bin"}, {"usr/bin/nodapex"},
       {{"home/bin/nodapex", "../../usr/bin/nodapex"}}, nullptr, "usr/bin/nodapex"},
      {"run in the system's directory", "usr/bin", {}, {"usr/bin/nodapex"}, {}, nullptr,
       "usr/bin/nodapex"},
      {"run there through the link", "bin", {}, {"usr/bin/nodapex"}, {}, nullptr,
       "usr/bin/nodapex"},
      {"the first one passed over is named", nullptr, {"usr/sbin", "bin"},
       {"usr/sbin/nodapex", "usr/bin/nodapex"}, {}, nullptr, "usr/sbin/nodapex"},
      {"the search goes on to the next copy", nullptr, {"bin", "usr/local/bin"},
       {"usr/bin/nodapex", "usr/local/bin/nodapex"}, {}, "usr/local/bin/nodapex", nullptr},
      {"a directory whose name only begins as the system's", nullptr, {"usr/bin2"},
       {"usr/bin2/nodapex"}, {}, "usr/bin2/nodapex", nullptr},
      {"a link out of the system's directory to a copy of one's own", nullptr, {"bin"},
       {"home/nodapex"}, {{"usr/bin/nodapex", "../../home/nodapex"}}, "bin/nodapex", nullptr},
      {"none at all", nullptr, {"usr/bin"}, {}, {}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root(false);
    char real[PATH_MAX];
    ASSERT_TRUE(realpath(root.path().c_str(), real));
    for (const char* d : {"usr", "usr/bin", "usr/sbin", "usr/local", "usr/local/bin", "usr/bin2",
                          "home", "home/bin"})
      ASSERT_EQ(mkdir((root / d).c_str(), 0755), 0) << d;
    ASSERT_EQ(symlink("usr/bin", (root / "bin").c_str()), 0);
    SetSystemProgramDirectories(
        {NativePath(root / "bin"), NativePath(root / "usr/sbin"), NativePath(root / "usr/games")});
    for (const std::string& copy : c.copies) WriteProgramLike(root / copy, kDelivered);
    for (const auto& [link, target] : c.links)
      ASSERT_EQ(symlink(target.c_str(), (root / link).c_str()), 0) << link;
    std::string path;
    for (const std::string& entry : c.path) path += (path.empty() ? "" : ":") + (root / entry);
    setenv("PATH", path.c_str(), 1);
    if (c.here) {
      ASSERT_EQ(chdir((root / c.here).c_str()), 0);
    }
    settings.networkName = "Metro Net";

    if (c.written) {
      EXPECT_EQ(WriteSettings(), root / c.written);
    } else {
      std::string report = "Runtime error 2 at open nodapex.\n";
      if (c.named)
        report += "nodapex: " + std::string(real) + "/" + c.named +
                  " belongs to the system; copy it into a directory and run /C there\n";
      EXPECT_EXIT(WriteSettings(), ::testing::ExitedWithCode(2), "^" + Literally(report) + "$");
    }
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    for (const std::string& copy : c.copies) {
      bool changed = c.written && realpath((root / c.written).c_str(), real) &&
                     std::string(real).ends_with(copy);
      EXPECT_EQ(BlockIn(root / copy).networkName, Text(changed ? "Metro Net" : "Nodapex v3.26"))
          << copy;
    }
  }
}

TEST_F(ConfigurationTest, ACopyWithoutAnyWritePermissionIsReadOnlyForRootToo) {
  WriteProgramLike("nodapex", kDelivered, 0555);
  const std::string before = ReadFile("nodapex");
  settings.networkName = "Metro Net";
  EXPECT_EXIT(WriteSettings(), ::testing::ExitedWithCode(5),
              // The second line names the file by its real path, links followed.
              "^Runtime error 5 at create nodapex\\.\nnodapex: /[^\n]*/nodapex: Permission denied\n$");
  EXPECT_EQ(ReadFile("nodapex"), before);
  EXPECT_EQ(ListDir("."), "nodapex");
}

TEST_F(ConfigurationTest, DirectoryRefusingTheCopyLeavesTheOriginal) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
  ASSERT_EQ(mkdir("bin", 0755), 0);
  WriteProgramLike("bin/nodapex", kDelivered);
  const std::string before = ReadFile("bin/nodapex");
  chmod("bin", 0555);
  setenv("PATH", "bin", 1);
  settings.networkName = "Metro Net";
  EXPECT_EXIT(WriteSettings(), ::testing::ExitedWithCode(5),
              "Runtime error 5 at create bin/nodapex\\.");
  EXPECT_EQ(ReadFile("bin/nodapex"), before);
  EXPECT_EQ(ListDir("bin"), "nodapex");
}

}  // namespace
}  // namespace nodapex
