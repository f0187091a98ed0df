// The netmail offer in the real program: the message it stores, or why none.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <string>

#include "application_steps.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

using testing::ListDir;

// Resolves symbolic links, so a test can compare with the full path the program stores even when
// the temporary directory is reached through a link. Where realpath fails, the path comes back
// unchanged.
std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? buf : path;
}

// Accepts the offer, puts `netmailDir` in place of the proposed directory and
// gives the NC's address.
bool SendToTheNc(TerminalSession& s, const std::string& netmailDir) {
  if (!s.WaitForScreenText("Yep! Go ahead I suppose you know how.")) return false;
  s.SendKeys("y");
  if (!s.WaitForText(12, "Enter path to your netmail Directory")) return false;
  // Nothing configured: the program's own proposal, unless the machine's
  // binkd configuration cannot be hidden from it.
  if (!s.WaitForText(13, MachineBinkdConfigShown() ? "/var/spool/ftn/" : "/var/spool/ftn/netmail/"))
    return false;
  for (int i = 0; i < 30; ++i) s.SendKey(PcKey::Backspace);
  s.SendKeys(netmailDir + "\r");
  if (!s.WaitForText(12, "Enter Your Network Coordinators's (NC) Node Number")) return false;
  s.SendKeys("1:482/0\r");
  return true;
}

TEST(NetmailE2e, AcceptedOfferStoresTheMessage) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_EQ(mkdir((s.Dir() + "/netmail").c_str(), 0755), 0);
  ASSERT_TRUE(ApplyUpToTheSummary(s));
  ASSERT_TRUE(SendToTheNc(s, "netmail"));
  ASSERT_TRUE(s.WaitForText(11, " Message 2.msg has been Created in netmail/"));
  EXPECT_TRUE(s.WaitForText(12, " It was sent to Node Number 1:482/0 Via Node Number 1:482/999"));
  EXPECT_TRUE(s.WaitForText(13, " Please Review Smith.App to insure all the information is correct"));
  EXPECT_TRUE(s.WaitForText(18, "Press any key or wait 5 seconds"));
  EXPECT_EQ(ListDir(s.Dir() + "/netmail"), "2.msg");
  std::string m = ReadFile(s.Dir() + "/netmail/2.msg");
  ASSERT_GT(m.size(), 190u);
  EXPECT_EQ(m.substr(0, 11), std::string("John Smith") + '\0');
  std::string subject = m.substr(72, 72);
  EXPECT_EQ(subject.substr(0, subject.find('\0')), RealPath(s.Dir()) + "/Smith.App");
  EXPECT_EQ(m.substr(186, 2), "\x91\x01");
  EXPECT_EQ(m.substr(190), ReadFile(TEST_DATA_DIR "/new_netmail.txt"));
  s.SendKeys(" ");  // ends the wait, and the run
  EXPECT_EQ(s.WaitExit(), 0);
}

// crashmail's netmail area in the current directory is proposed, and the
// line keys edit the prompt through the real terminal.
TEST(NetmailE2e, TheTossersAreaIsProposedAndTheLineKeysEditIt) {
  TempDir work(false);
  work.Write("crashmail.prefs", "NETMAIL \"NETMAIL\" 1:482/999 MSG \"" + work / "netmail" + "\"\n");
  ASSERT_EQ(mkdir((work / "netmail").c_str(), 0755), 0);
  RunOptions withPrefs;
  withPrefs.workDir = work.path();
  TerminalSession s(NODAPEX_BINARY, withPrefs);
  ASSERT_TRUE(ApplyUpToTheSummary(s));
  ASSERT_TRUE(s.WaitForScreenText("Yep! Go ahead I suppose you know how."));
  s.SendKeys("y");
  ASSERT_TRUE(s.WaitForText(12, "Enter path to your netmail Directory"));
  std::string empty;
  for (int i = 0; i < 60; ++i) empty += "·";
  ASSERT_TRUE(s.WaitForText(13, "│" + work / "netmail" + "/··"));
  s.SendKeys("\x15");  // Ctrl-U
  ASSERT_TRUE(s.WaitForText(13, "│" + empty + "│"));
  s.SendKeys("nope zz\x17");  // Ctrl-W
  ASSERT_TRUE(s.WaitForText(13, "│nope ··"));
  s.SendKeys("\x01\x0b");  // Ctrl-A, Ctrl-K
  ASSERT_TRUE(s.WaitForText(13, "│" + empty + "│"));
  s.SendKeys("netmai\x01\x05l");  // Ctrl-A, Ctrl-E
  ASSERT_TRUE(s.WaitForText(13, "│netmail··"));
  s.SendKeys("\r");
  ASSERT_TRUE(s.WaitForText(12, "Enter Your Network Coordinators's (NC) Node Number"));
  s.SendKeys("1:482/0\r");
  ASSERT_TRUE(s.WaitForText(11, " Message 2.msg has been Created in netmail/"));
  s.SendKeys(" ");
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(ListDir(s.Dir() + "/netmail"), "2.msg");
}

TEST(NetmailE2e, DeclinedOfferStoresNothing) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_EQ(mkdir((s.Dir() + "/netmail").c_str(), 0755), 0);
  ASSERT_TRUE(ApplyUpToTheSummary(s));
  ASSERT_TRUE(s.WaitForScreenText("NO WAY DUDE ! I wanna do it."));
  s.SendKeys("N");
  EXPECT_EQ(s.WaitExit(), 0);
  // The application is written before the offer, so declining leaves it in place.
  EXPECT_EQ(ListDir(s.Dir()), "Smith.App netmail");
  EXPECT_EQ(ListDir(s.Dir() + "/netmail"), "");
}

TEST(NetmailE2e, ABlankInThePathOfTheApplicationStoresNothingAndSaysWhy) {
  TempDir outer(false);
  ASSERT_EQ(mkdir((outer / "netmail").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((outer / "my fido").c_str(), 0755), 0);
  RunOptions inBlankDir;
  inBlankDir.workDir = outer / "my fido";
  TerminalSession s(NODAPEX_BINARY, inBlankDir);
  ASSERT_TRUE(ApplyUpToTheSummary(s));
  // The blank is only in the application's path, not in the part of the netmail path made here, so
  // the refusal comes from the attachment.
  ASSERT_TRUE(SendToTheNc(s, outer / "netmail"));
  ASSERT_TRUE(s.WaitForText(11, "No message was written: a tosser splits a file attach at blanks"));
  // Searched on the whole screen, since the temporary directory's name comes before this part.
  EXPECT_TRUE(s.WaitForScreenText("/my fido/Smith.App"));
  EXPECT_TRUE(s.WaitForText(14, "Send Smith.App to your NC with your netmail editor instead."));
  s.SendKeys(" ");
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(ListDir(outer / "netmail"), "");
  EXPECT_EQ(ListDir(outer / "my fido"), "Smith.App");
}

}  // namespace
}  // namespace nodapex::e2e
