// The message put into binkd's outbound: the packet, the copy of the
// application file, the NC's flow file and busy flag, and the closing notes.

#include "output/deliver_to_binkd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <tuple>

#include "app_fixture.h"
#include "literal_regex.h"
#include "output/build_packet.h"
#include "platform/closing_notes.h"
#include "platform/system_calls.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::AppTest;
using testing::ListDir;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The packet's name at the tests' clock, 05 Mar 26  09:07:03.
const std::string kPacket = "69a947b7.pkt";
const std::string kText = "\r\n\x01PID: Nodapex\r\nthe letter\r\n";
const std::string kApplication = "Dear Network Coordinator,\r\n";

// An outbound "outb" of zone 2 in the test's directory, the application file
// beside it, and the message for `nc`.
class DeliverToBinkdTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    base = dir / "outb";
    mkdir(base.c_str(), 0755);
    WriteFile("Smith.App", kApplication);
    outbound.configFile = "/etc/binkd/binkd.cfg";
    outbound.path = base;
    outbound.domain = "fidonet";
    outbound.defaultZone = 2;
    header.fromName = "John Smith";
    header.toName = "NetWork Coordinator";
    header.subject = "Smith.App";
    header.dateTime = "05 Mar 26  09:07:03";
    header.attribute = 0x0011;
    To(2, 482, 0);
  }
  void To(int zone, int net, int node) {
    header.destZone = zone, header.destNet = net, header.destNode = node;
    header.origZone = zone, header.origNet = net, header.origNode = 999;
  }
  BinkdDelivery Deliver() {
    return DeliverToBinkd(outbound, header, kText, NativePath(dir / "Smith.App"));
  }

  TempDir dir;
  std::string base;
  BinkdOutbound outbound;
  MessageHeader header;
};

TEST_F(DeliverToBinkdTest, APacketAndACopyInANewFlowFile) {
  BinkdDelivery sent = Deliver();
  EXPECT_EQ(sent.packetName, kPacket);
  EXPECT_EQ(sent.directory, base + "/");
  EXPECT_EQ(ListDir(base), "01e20000.flo " + kPacket + " nodapex");
  EXPECT_EQ(ReadFile(base + "/01e20000.flo"),
            "^" + base + "/" + kPacket + "\n^" + base + "/nodapex/Smith.App\n");
  EXPECT_EQ(ReadFile(base + "/" + kPacket), BuildPacket(header, kText, testing::TestDateTime()));
  EXPECT_EQ(ReadFile(base + "/nodapex/Smith.App"), kApplication);
  EXPECT_EQ(ReadFile("Smith.App"), kApplication);  // the sysop's own stays
  EXPECT_EQ(ClosingNotes(),
            (std::vector<std::string>{
                "nodapex: the message for 2:482/0 is in binkd's outbound " + base + "/",
                "nodapex: binkd calls no node it does not know: add \"node 2:482/0@fidonet HOST\" "
                "(the NC's host) to /etc/binkd/binkd.cfg"}));
}

TEST_F(DeliverToBinkdTest, AnotherZonesFilesGoIntoItsOwnDirectory) {
  To(1, 482, 0);
  outbound.nodes = {{1, 482, 0, 0, "fidonet"}};
  BinkdDelivery sent = Deliver();
  EXPECT_EQ(sent.directory, base + ".001/");
  EXPECT_EQ(ListDir(base), "");
  EXPECT_EQ(ListDir(base + ".001"), "01e20000.flo " + kPacket + " nodapex");
  EXPECT_EQ(ReadFile(base + ".001/01e20000.flo"),
            "^" + base + ".001/" + kPacket + "\n^" + base + ".001/nodapex/Smith.App\n");
  // binkd knows the NC: nothing to add.
  EXPECT_EQ(ClosingNotes(), std::vector<std::string>{"nodapex: the message for 1:482/0 is in "
                                                     "binkd's outbound " + base + ".001/"});
  // A zone directory already there is used as it is.
  ClearClosingNotes();
  To(1, 482, 1);
  Deliver();
  EXPECT_EQ(ListDir(base + ".001"),
            "01e20000.flo 01e20001.flo " + kPacket + " 69a947b8.pkt nodapex");
  EXPECT_EQ(ListDir(base + ".001/nodapex"), "1 Smith.App");
}

TEST_F(DeliverToBinkdTest, AFlowFileThereIsKeptByteForByteAndAddedTo) {
  struct Case {
    const char* what;
    std::string before, after;
  };
  const std::string ours = "^" + base + "/" + kPacket;
  const std::string copy = "^" + base + "/nodapex/Smith.App";
  const Case cases[] = {
      {"lines ended by LF", "^/srv/files/other.zip\n", "^/srv/files/other.zip\n" + ours + "\n" + copy + "\n"},
      {"the last line unended", "#/srv/sent.zip\n~/srv/done\n/srv/keep.txt",
       "#/srv/sent.zip\n~/srv/done\n/srv/keep.txt\n" + ours + "\n" + copy + "\n"},
      {"lines ended by CR LF", "^/srv/a\r\n", "^/srv/a\r\n" + ours + "\r\n" + copy + "\r\n"},
      {"empty", "", ours + "\n" + copy + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(base + "/01e20000.flo", c.before);
    chmod((base + "/01e20000.flo").c_str(), 0640);
    Deliver();
    EXPECT_EQ(ReadFile(base + "/01e20000.flo"), c.after);
    struct stat st;
    ASSERT_EQ(stat((base + "/01e20000.flo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    unlink((base + "/" + kPacket).c_str());
    unlink((base + "/nodapex/Smith.App").c_str());
  }
}

TEST_F(DeliverToBinkdTest, NothingWaitingToBeSentIsReplaced) {
  mkdir((base + "/nodapex").c_str(), 0755);
  WriteFile(base + "/nodapex/Smith.App", "an earlier application");
  mkdir((base + "/nodapex/1").c_str(), 0755);
  WriteFile(base + "/nodapex/1/smith.app", "another");
  WriteFile(base + "/" + kPacket, "an earlier packet");
  BinkdDelivery sent = Deliver();
  EXPECT_EQ(sent.packetName, "69a947b8.pkt");
  EXPECT_EQ(ReadFile(base + "/" + kPacket), "an earlier packet");
  EXPECT_EQ(ReadFile(base + "/nodapex/Smith.App"), "an earlier application");
  EXPECT_EQ(ReadFile(base + "/nodapex/1/smith.app"), "another");
  EXPECT_EQ(ReadFile(base + "/nodapex/2/Smith.App"), kApplication);
  EXPECT_EQ(ReadFile(base + "/01e20000.flo"),
            "^" + base + "/69a947b8.pkt\n^" + base + "/nodapex/2/Smith.App\n");
}

// A terminal whose clock lets binkd end its session with the NC after
// `releaseAfterMs`: the busy flag goes then.
class SessionEnding : public ScriptedTerminal {
 public:
  SessionEnding(std::string flag, long long releaseAfterMs)
      : flag_(std::move(flag)), at_(releaseAfterMs) {}
  void Sleep(int ms) override {
    ScriptedTerminal::Sleep(ms);
    if (NowMs() >= at_) unlink(flag_.c_str());
  }

 private:
  std::string flag_;
  long long at_;
};

TEST_F(DeliverToBinkdTest, ASessionWithTheNcIsWaitedFor) {
  for (const char* flag : {"01e20000.bsy", "01e20000.csy"}) {
    SCOPED_TRACE(flag);
    WriteFile(base + "/" + flag, "");
    SessionEnding clock(base + "/" + flag, 3000);
    SetTerminal(&clock);
    Deliver();
    EXPECT_GE(clock.NowMs(), 3000);
    EXPECT_LT(clock.NowMs(), 3500);
    EXPECT_EQ(ListDir(base), "01e20000.flo " + kPacket + " nodapex");
    SetTerminal(&term);
    unlink((base + "/01e20000.flo").c_str());
    unlink((base + "/" + kPacket).c_str());
    unlink((base + "/nodapex/Smith.App").c_str());
  }
}

TEST_F(DeliverToBinkdTest, ASessionOfTenSecondsEndsTheRunWithNothingOfTheNodeChanged) {
  WriteFile(base + "/01e20000.flo", "^/srv/other.zip\n");
  for (const char* flag : {"01e20000.bsy", "01e20000.csy"}) {
    SCOPED_TRACE(flag);
    WriteFile(base + "/" + flag, "");
    const std::string report = "Runtime error 5 at create " + base + "/01e20000.bsy.\nnodapex: " +
                               base + "/" + flag + ": File exists\n";
    EXPECT_EXIT(Deliver(), ::testing::ExitedWithCode(5), "^" + testing::Literally(report) + "$");
    EXPECT_EQ(ListDir(base), std::string(flag) + " 01e20000.flo");
    EXPECT_EQ(ReadFile(base + "/01e20000.flo"), "^/srv/other.zip\n");
    unlink((base + "/" + flag).c_str());
  }
  // Within the ten seconds on the program's clock, not the wall's.
  SessionEnding clock(base + "/01e20000.bsy", 9900);
  WriteFile(base + "/01e20000.bsy", "");
  SetTerminal(&clock);
  Deliver();
  EXPECT_EQ(ReadFile(base + "/01e20000.flo"),
            "^/srv/other.zip\n^" + base + "/" + kPacket + "\n^" + base + "/nodapex/Smith.App\n");
  SetTerminal(&term);
}

// An outbound that this user may no longer write into, or whose file
// system became read-only, between the dialog and the write.
TEST_F(DeliverToBinkdTest, AnOutboundThatCannotBeWrittenIsTheUsualReport) {
  for (auto [err, code, cause] : {std::tuple<int, int, const char*>{EACCES, 5, "Permission denied"},
                                  {EROFS, 150, "Read-only file system"}}) {
    SCOPED_TRACE(cause);
    ResetSystemCalls();
    FailSystemCall(SystemCall::open, 1, err, 0);
    EXPECT_EXIT(Deliver(), ::testing::ExitedWithCode(code),
                "^" + testing::Literally("Runtime error " + std::to_string(code) + " at create " +
                                         base + "/01e20000.bsy.\nnodapex: " + base +
                                         "/01e20000.bsy: " + cause + "\n") + "$");
    ResetSystemCalls();
    EXPECT_EQ(ListDir(base), "");
  }
}

TEST_F(DeliverToBinkdTest, AsRootWhatIsMadeTakesTheOutboundsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only root gives files away";
  const uid_t nobody = 65534;
  const gid_t nogroup = 65534;
  ASSERT_EQ(chown(base.c_str(), nobody, nogroup), 0);
  mkdir((base + ".001").c_str(), 0755);  // made by root, and so stay these
  WriteFile(base + ".001/01e20000.flo", "");
  To(1, 482, 0);
  Deliver();
  for (const std::string& made : {base + ".001/nodapex", base + ".001/nodapex/Smith.App",
                                  base + ".001/" + kPacket}) {
    struct stat st;
    ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_uid, nobody) << made;
    EXPECT_EQ(st.st_gid, nogroup) << made;
  }
  struct stat st;
  ASSERT_EQ(stat((base + ".001").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);  // there before, made by root
  ASSERT_EQ(stat((base + ".001/01e20000.flo").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  // A zone directory or a flow file that is new is the outbound's owner's.
  To(3, 1, 1);
  Deliver();
  for (const std::string& made : {base + ".003", base + ".003/00010001.flo"}) {
    ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_uid, nobody) << made;
  }
}

TEST_F(DeliverToBinkdTest, ALinkIsNeverFollowedInTheOutbound) {
  TempDir elsewhere(false);
  WriteFile(elsewhere / "secret", "secret\n");
  struct Case {
    const char* what;
    std::string link, target;
    int code;
    std::string report;
  };
  // The copies' directory first: the flow file is written last.
  const Case cases[] = {
      {"the copies' directory", base + "/nodapex", elsewhere.path(), 3,
       "Runtime error 3 at create " + base + "/nodapex.\nnodapex: " + base +
           "/nodapex: Not a directory\n"},
      {"a flow file", base + "/01e20000.flo", elsewhere / "secret", 100,
       "Runtime error 100 at open " + base + "/01e20000.flo.\nnodapex: " + base +
           "/01e20000.flo: Too many levels of symbolic links\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(symlink(c.target.c_str(), c.link.c_str()), 0);
    EXPECT_EXIT(Deliver(), ::testing::ExitedWithCode(c.code),
                "^" + testing::Literally(c.report) + "$");
    EXPECT_EQ(ReadFile(elsewhere / "secret"), "secret\n");
    EXPECT_EQ(ListDir(elsewhere.path()), "secret");
    EXPECT_FALSE(testing::Exists(base + "/01e20000.bsy"));  // the end removed it
    unlink(c.link.c_str());
  }
}

}  // namespace
}  // namespace nodapex
