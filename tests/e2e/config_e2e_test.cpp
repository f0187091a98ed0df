// The configuration mode on a copy of the program found along PATH: what the
// NC sees, and what becomes of the executable.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "application_steps.h"
#include "temp_dir.h"

namespace nodapex::e2e {
namespace {

using testing::ListDir;

// Runs the configuration mode on a private copy of the executable, then compares bytes, file modes
// and directory listings to see what was rewritten. The tests that store settings build an
// Installed, start the copy with /c or /C, answer the prompts and wait for the exit before they
// read the file back, so they see the finished update. BlockAt finds the settings through the
// delivered network name, so it must be given bytes that still hold that name.
const std::string kClosing = "Your update has been coded into ";

// The block of a delivered copy: its signature, then the network name.
std::size_t BlockAt(const std::string& exe) {
  // The byte 0x0D is the length of the name after it, 13 for "Nodapex v3.26". Asking for both
  // passes over a place where the signature's text stands without them.
  const std::string block = std::string("Nodapex Settings") + '\x0d' + "Nodapex v3.26";
  std::size_t at = exe.find(block);
  EXPECT_NE(at, std::string::npos);
  return at;
}
// 785 bytes in all. The name's field follows the 16-byte signature: its length byte is at offset
// 16 and its 255 characters start at 17.
constexpr std::size_t kBlockSize = 16 + 256 + 1 + 256 + 256;

// A copy of the program in bin/, first on PATH, and a working directory of its own.
class Installed {
 public:
  Installed() {
    mkdir(bin.c_str(), 0755);
    mkdir(work.c_str(), 0755);
    testing::WriteFile(bin + "/nodapex", original);
    chmod((bin + "/nodapex").c_str(), 0755);
  }
  RunOptions Options(std::vector<std::string> args) const {
    RunOptions o;
    o.args = std::move(args);
    o.workDir = work;
    o.env = {{"PATH", bin + ":/usr/bin:/bin"}};
    return o;
  }
  std::string Bytes() const { return ReadFile(bin + "/nodapex"); }

  TempDir root{false};
  std::string bin = root / "bin";
  std::string work = root / "work";
  std::string original = ReadFile(NODAPEX_BINARY);
};

// The closing line, read from the terminal once the program has ended: the
// row it starts on, or 0 (and a failure) when it is not there whole.
int ClosingRow(const TerminalSession& s, const std::string& file) {
  const std::string line = kClosing + file + " !";
  // A long path can wrap the line, so each row is searched joined to the next; stopping before the
  // last row keeps r + 1 on the screen.
  for (int r = 1; r < s.Rows(); ++r)
    if ((s.Row(r) + s.Row(r + 1)).find(line) != std::string::npos) return r;
  ADD_FAILURE() << "no \"" << line << "\" in\n" << s.Dump();
  return 0;
}

TEST(ConfigE2e, NewNameAndNodeReachTheNextRun) {
  Installed copy;
  {
    TerminalSession s(copy.bin + "/nodapex", copy.Options({"/c"}));
    ASSERT_TRUE(s.WaitForText(2, "Nodapex v3.26 Node Number Request & Update Utility"));
    ASSERT_TRUE(s.WaitForText(17, "This is useful if you have international nodes"));
    ASSERT_TRUE(AnswerThePrompts(s, "\r", "Metro Net", "", "600"));
    EXPECT_EQ(s.WaitExit(), 0);
    EXPECT_FALSE(s.AltScreen());
    int row = ClosingRow(s, copy.bin + "/nodapex");
    EXPECT_GT(s.CursorRow(), row);
    EXPECT_EQ(s.CursorCol(), 1);
  }
  std::string patched = copy.Bytes();
  ASSERT_EQ(patched.size(), copy.original.size());
  std::size_t at = BlockAt(copy.original);
  for (std::size_t i = 0; i < patched.size(); ++i) {
    if (patched[i] != copy.original[i]) {
      ASSERT_TRUE(i >= at && i < at + kBlockSize) << i;
    }
  }

  TerminalSession s(copy.bin + "/nodapex", copy.Options({}));
  ASSERT_TRUE(s.WaitForText(2, "Metro Net Node Number Request & Update Utility"));
  ASSERT_TRUE(FillInTheForm(s));
  ASSERT_TRUE(AnswerTheQuestions(s));
  ASSERT_TRUE(s.WaitForText(7, "A file Smith.App has been created in"));
  std::string app = ReadFile(copy.work + "/Smith.App");
  EXPECT_NE(app.find("\r\n,600,Some_BBS,Dallas_TX,John_Smith,"), std::string::npos);
  EXPECT_NE(app.find("\r\n--- Metro Net "), std::string::npos);
  EXPECT_EQ(QuitTheRun(s), 0);
}

TEST(ConfigE2e, EnterThroughEveryFieldKeepsTheFileByteForByte) {
  Installed copy;
  TerminalSession s(copy.bin + "/nodapex", copy.Options({"/C"}));
  ASSERT_TRUE(AnswerThePrompts(s, "\r", "", "", ""));
  EXPECT_EQ(s.WaitExit(), 0);
  ClosingRow(s, copy.bin + "/nodapex");
  // Compared inside EXPECT_TRUE so that a mismatch does not print two whole executables.
  EXPECT_TRUE(copy.Bytes() == copy.original);
  struct stat st;
  ASSERT_EQ(stat((copy.bin + "/nodapex").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  // The listing also shows that no temporary or backup file stays beside the program.
  EXPECT_EQ(ListDir(copy.bin), "nodapex");
}

TEST(ConfigE2e, LongStoredNameIsOfferedAndStoredCutTo35) {
  Installed copy;
  const std::string name = "The Greater Metropolitan FidoNet Region";  // 39
  const std::string forty = name + "!";
  std::string exe = copy.original;
  std::size_t at = BlockAt(exe);
  exe[at + 16] = static_cast<char>(forty.size());
  // Replaces 40 bytes with 40, so the file's size and the later offsets stay as they were.
  exe.replace(at + 17, forty.size(), forty);
  testing::WriteFile(copy.bin + "/nodapex", exe);
  TerminalSession s(copy.bin + "/nodapex", copy.Options({"/c"}));
  ASSERT_TRUE(s.WaitForText(14, " Use Free Form Phone Number Format ? "));
  s.SendKeys("\r");
  // The border straight after character 35 shows that the field offers no more of the 40 stored.
  ASSERT_TRUE(s.WaitForText(14, "name " + forty.substr(0, 35) + "│"));
  s.SendKeys("\r");
  ASSERT_TRUE(s.WaitForText(14, "Please enter the Default NC Node Number "));
  s.SendKeys("\r");
  ASSERT_TRUE(s.WaitForText(14, "Please enter the Default New App Node Number "));
  s.SendKeys("\r");
  EXPECT_EQ(s.WaitExit(), 0);
  std::string stored = copy.Bytes();
  EXPECT_EQ(stored[at + 16], 35);
  // 35 characters and 220 zeros fill the 255, so the last five of the old name must be cleared
  // too, not just hidden by the shorter length.
  EXPECT_EQ(stored.substr(at + 17, 255), forty.substr(0, 35) + std::string(220, '\0'));
}

TEST(ConfigE2e, ForeignFileOfThatNameIsPassedAndEmptyPathEntriesAreTheCurrentDirectory) {
  Installed copy;
  // Another program called nodapex where the NC stands, found first, and again
  // for each empty entry of PATH.
  const std::string foreign = "#!/bin/sh\n# Nodapex Settings\necho not this one\n";
  testing::WriteFile(copy.work + "/Nodapex", foreign);
  RunOptions options = copy.Options({"/c"});
  options.env = {{"PATH", "::/nonexistent::" + copy.bin + ":"}};
  TerminalSession s(copy.bin + "/nodapex", options);
  ASSERT_TRUE(AnswerThePrompts(s, "\r", "Metro Net", "", ""));
  EXPECT_EQ(s.WaitExit(), 0);
  ClosingRow(s, copy.bin + "/nodapex");
  EXPECT_EQ(ReadFile(copy.work + "/Nodapex"), foreign);
  EXPECT_NE(copy.Bytes().find(std::string("Nodapex Settings") + '\x09' + "Metro Net"),
            std::string::npos);
}

TEST(ConfigE2e, ThroughASymbolicLinkTheFileItLeadsToIsReplaced) {
  Installed copy;
  std::string real = copy.root / "real";
  mkdir(real.c_str(), 0755);
  ASSERT_EQ(rename((copy.bin + "/nodapex").c_str(), (real + "/nodapex-3.26").c_str()), 0);
  // A relative target is resolved from the link's directory, bin, and so leads to root/real.
  ASSERT_EQ(symlink("../real/nodapex-3.26", (copy.bin + "/nodapex").c_str()), 0);
  TerminalSession s(copy.bin + "/nodapex", copy.Options({"/c"}));
  ASSERT_TRUE(AnswerThePrompts(s, "\r", "Metro Net", "", ""));
  EXPECT_EQ(s.WaitExit(), 0);
  ClosingRow(s, copy.bin + "/nodapex");
  struct stat st;
  // lstat looks at the link itself, where stat would follow it and could not tell whether a plain
  // file had taken its place.
  ASSERT_EQ(lstat((copy.bin + "/nodapex").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat((real + "/nodapex-3.26").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_EQ(ListDir(real), "nodapex-3.26");
  // The program stays runnable through the link, with the new name.
  TerminalSession again(copy.bin + "/nodapex", copy.Options({}));
  EXPECT_TRUE(again.WaitForText(2, "Metro Net Node Number Request & Update Utility"));
}

TEST(ConfigE2e, OnlyAFirstArgumentOfSlashCStartsTheMode) {
  Installed copy;
  // "/cx" only begins like the switch, and "x" moves a proper "/c" to second place; both must
  // reach the ordinary menu.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/cx"}, std::vector<std::string>{"x", "/c"}}) {
    TerminalSession s(copy.bin + "/nodapex", copy.Options(args));
    EXPECT_TRUE(WaitForModeMenu(s)) << args[0];
  }
}

}  // namespace
}  // namespace nodapex::e2e
