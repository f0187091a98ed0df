// Delivered without a tosser, through the real peers: the program, run as an
// applicant who has binkd and nothing else, puts the message into binkd's
// outbound; the applicant's binkd (binkd -p, as the unprivileged user
// nobody) sends it over loopback to the NC's binkd (binkd -s, on a port of
// the test's own), and the NC's crashmail tosses what came.
//
// The program finds binkd's configuration where binkd's package puts it,
// /etc/binkd/binkd.cfg: a directory of the test's own stands there, in a
// mount namespace of the program's alone. Both need root; the suite runs so
// in CI.

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "application_steps.h"
#include "run_program.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

// Debian installs binkd for the system's administrator, where a build's PATH
// need not look.
constexpr char kBinkd[] = "/usr/sbin/binkd";

using testing::DirNames;
using testing::ListDir;
using testing::RunWithOutputTo;
using testing::WriteFile;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A port on 127.0.0.1 that nothing listens on as the test starts.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

// A program run as nobody, its output into `log` or, with `log` empty, into
// a pipe the test reads.
class Peer {
 public:
  Peer(std::vector<std::string> args, const std::string& log) {
    int out[2] = {-1, -1};
    if (log.empty() && pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<char*> argv = testing::NullTerminated(args);
    pid_ = fork();
    if (pid_ == 0) {
      int fd = log.empty() ? out[1] : open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int none = open("/dev/null", O_RDONLY);
      if (fd < 0 || none < 0 || dup2(none, 0) < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(126);
      if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0) _exit(126);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    if (log.empty()) {
      close(out[1]);
      out_ = out[0];
    }
    pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  }
  ~Peer() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (pidFd_ >= 0) close(pidFd_);
  }

  // Reads its output until it holds `text`: false when it does not within
  // the timeout, or the output ends first.
  bool WaitForOutput(const std::string& text, int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    while (output_.find(text) == std::string::npos) {
      long long left = deadline - NowMs();
      struct pollfd p = {out_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
      char buf[4096];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      output_.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }
  // Waits for it to end by itself: its exit status, or -1 when it still runs
  // after the timeout or was killed.
  int WaitExit(int timeoutMs) {
    struct pollfd p = {pidFd_, POLLIN, 0};
    if (pidFd_ < 0 || poll(&p, 1, timeoutMs) <= 0) return -1;
    return Reap();
  }
  // Ends it, as its service would be stopped.
  void Stop() {
    if (pid_ <= 0 || done_) return;
    kill(pid_, SIGTERM);
    WaitExit(10000);
  }
  bool Started() const { return pid_ > 0 && pidFd_ >= 0; }

 private:
  int Reap() {
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    done_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid_ = -1;
  int pidFd_ = -1;
  int out_ = -1;
  bool done_ = false;
  std::string output_;
};

int Word(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::string Field(const std::string& message, std::size_t at, std::size_t room) {
  std::string f = message.substr(at, room);
  return f.substr(0, f.find('\0'));
}

// The names in `dir` that end with `end`.
std::vector<std::string> Named(const std::string& dir, const std::string& end) {
  std::vector<std::string> found;
  for (const std::string& n : DirNames(dir))
    if (n.size() > end.size() && n.ends_with(end)) found.push_back(n);
  return found;
}

struct ChainCase {
  const char* what;
  const char* nc;            // the NC's address, as typed
  int zone, net, node;
  int defaultZone;           // of the applicant's binkd domain
  const char* zoneDir;       // the NC's files, under the test's directory
  const char* kludge;        // before the PID line of the message
  bool otherFileWaiting;     // a flow file for the NC lists another file
};

// The places, the configurations and the peers of one case.
class BinkdChain {
 public:
  explicit BinkdChain(const ChainCase& c) : c_(c) {
    chmod(root_.path().c_str(), 0755);
    for (const char* d : {"etc", "app", "outb", "log", "nc", "nc/inb", "nc/secure", "nc/outb",
                          "nc/netmail", "nc/tmp", "nc/pkt", "files"})
      mkdir((root_ / d).c_str(), 0755);
    for (const char* d : {"outb", "log", "nc/inb", "nc/secure", "nc/outb", "files"})
      chown((root_ / d).c_str(), kNobody, kNogroup);
    port_ = FreePort();
    const std::string port = std::to_string(port_);
    WriteFile(root_ / "etc/binkd.cfg",
              "# the applicant's binkd\n"
              "domain fidonet " + root_ / "outb" + " " + std::to_string(c.defaultZone) + "\n"
              "domain fido alias-for fidonet\n"
              "address 1:482/999@fidonet\n"
              "sysname \"Some BBS\"\nlocation \"Dallas, TX\"\nsysop \"John Smith\"\n"
              "nodeinfo 115200,TCP,BINKP\n"
              "log " + root_ / "log/applicant.log" + "\nloglevel 6\nconlog 0\n"
              "inbound " + root_ / "log" + "\ninbound-nonsecure " + root_ / "log" + "\n"
              "node " + c.nc + "@fido 127.0.0.1:" + port + "\n");
    WriteFile(root_ / "nc/binkd.cfg",
              "domain fidonet " + root_ / "nc/outb" + " 1\n"
              "address " + std::string(c.nc) + "@fidonet\n"
              "sysname \"The NC\"\nlocation \"Dallas, TX\"\nsysop \"The NC\"\n"
              "nodeinfo 115200,TCP,BINKP\n"
              "log " + root_ / "log/nc.log" + "\nloglevel 6\nconlog 6\n"
              "iport " + port + "\nlisten 127.0.0.1\n"
              "inbound " + root_ / "nc/secure" + "\ninbound-nonsecure " + root_ / "nc/inb" + "\n");
    const std::string d = root_ / "nc";
    WriteFile(root_ / "nc/crashmail.prefs",
              "SYSOP \"The NC\"\n"
              "LOGFILE \"" + d + "/crashmail.log\"\nLOGLEVEL 6\nDEFAULTZONE 1\n"
              "INBOUND \"" + d + "/inb\"\nOUTBOUND \"" + d + "/outb\"\n"
              "TEMPDIR \"" + d + "/tmp\"\nCREATEPKTDIR \"" + d + "/tmp\"\n"
              "PACKETDIR \"" + d + "/pkt\"\nSTATSFILE \"" + d + "/crashmail.stats\"\n"
              "DUPEFILE \"" + d + "/crashmail.dupes\" 200\n"
              "AKA " + std::string(c.nc) + "\nDOMAIN \"FidoNet\"\n"
              "NETMAIL \"NETMAIL\" " + c.nc + " MSG \"" + d + "/netmail\"\n");
  }

  std::string operator/(const std::string& name) const { return root_ / name; }
  int Port() const { return port_; }
  const ChainCase& Case() const { return c_; }

 private:
  testing::TempDir root_{false};
  const ChainCase& c_;
  int port_ = -1;
};

// Why this machine cannot run the chain, or "".
std::string WhyNot() {
  if (geteuid() != 0)
    return "the program sees the test's binkd configuration only in a mount namespace of its "
           "own, and the applicant's binkd runs as nobody: both need root";
  if (!WhyNoPrivateMounts().empty()) return WhyNoPrivateMounts();
  struct stat st;
  if (stat("/etc/binkd", &st) != 0 || !S_ISDIR(st.st_mode))
    return "no /etc/binkd to stand in for (tools/deps.sh test installs binkd)";
  return "";
}

// From the mode menu through the netmail dialog: the directory proposed is
// accepted, `nc` typed as the NC's address.
bool ApplyAndAcceptTheProposal(TerminalSession& s, const std::string& proposed, const char* nc) {
  if (!ApplyUpToTheSummary(s)) return false;
  if (!s.WaitForScreenText("Yep! Go ahead I suppose you know how.")) return false;
  s.SendKeys("y");
  if (!s.WaitForText(12, "Enter path to your netmail Directory")) return false;
  if (!s.WaitForText(13, proposed)) return false;
  s.SendKeys("\r");
  if (!s.WaitForText(12, "Enter Your Network Coordinators's (NC) Node Number")) return false;
  s.SendKeys(std::string(nc) + "\r");
  return true;
}

const ChainCase kChainCases[] = {
    {"the domain's default zone, another file already waiting for the NC", "1:482/0", 1, 482, 0, 1,
     "outb", "", true},
    {"a zone other than the domain's default", "2:250/0", 2, 250, 0, 1, "outb.002",
     "\x01INTL 2:250/0.0 2:250/999.0\r\x01" "FMPT .0\r\x01" "TOPT .0", false},
};

TEST(BinkdE2e, TheApplicantsBinkdSendsTheMessageAndTheNcsCrashmailTossesIt) {
  const std::string why = WhyNot();
  if (!why.empty()) GTEST_SKIP() << why;
  const std::string letter = ReadFile(TEST_DATA_DIR "/new_netmail.txt");
  for (const ChainCase& c : kChainCases) {
    SCOPED_TRACE(c.what);
    BinkdChain chain(c);
    const std::string zoneDir = chain / c.zoneDir;
    const std::string flow = zoneDir + "/" + (c.net == 482 ? "01e20000" : "00fa0000") + ".flo";
    const std::string other = "another file for the NC\n";
    if (c.otherFileWaiting) {
      WriteFile(chain / "files/Other.txt", other);
      chown((chain / "files/Other.txt").c_str(), kNobody, kNogroup);
      WriteFile(flow, "^" + chain / "files/Other.txt" + "\n");
      chown(flow.c_str(), kNobody, kNogroup);
    }
    const std::string flowBefore = c.otherFileWaiting ? ReadFile(flow) : "";

    // The applicant: the whole application, the proposed directory taken.
    RunOptions options;
    options.workDir = chain / "app";
    options.binkdConfigDir = chain / "etc";
    TerminalSession s(NODAPEX_BINARY, options);
    ASSERT_TRUE(ApplyAndAcceptTheProposal(s, chain / "outb/", c.nc));
    ASSERT_TRUE(s.WaitForText(11, ".pkt has been Created in "));
    EXPECT_NE(s.Row(11).find(" Message "), std::string::npos) << s.Dump();
    s.SendKeys(" ");
    ASSERT_EQ(s.WaitExit(), 0);
    EXPECT_NE(s.Shown().find(std::string("nodapex: the message for ") + c.nc +
                            " is in binkd's outbound " + zoneDir + "/"),
              std::string::npos)
        << s.Dump();
    EXPECT_EQ(s.Shown().find("binkd calls no node"), std::string::npos) << s.Dump();
    const std::string application = ReadFile(chain / "app/Smith.App");
    ASSERT_FALSE(application.empty());

    // What lies in the outbound for binkd: the flow file as it was, and the
    // packet and the copy after it, all binkd's to rewrite and delete.
    const std::vector<std::string> packets = Named(zoneDir, ".pkt");
    ASSERT_EQ(packets.size(), 1u) << ListDir(zoneDir);
    const std::string copy = zoneDir + "/nodapex/Smith.App";
    EXPECT_EQ(ReadFile(flow), flowBefore + "^" + zoneDir + "/" + packets[0] + "\n^" + copy + "\n");
    EXPECT_EQ(ReadFile(copy), application);
    for (const std::string& made : {flow, copy, zoneDir + "/" + packets[0]}) {
      struct stat st;
      ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
      EXPECT_EQ(st.st_uid, kNobody) << made;
    }
    EXPECT_TRUE(Named(zoneDir, ".msg").empty()) << ListDir(zoneDir);

    // The NC's binkd listens; the applicant's calls it, sends and ends.
    Peer server({kBinkd, "-s", chain / "nc/binkd.cfg"}, "");
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.WaitForOutput("listen on 127.0.0.1:" + std::to_string(chain.Port()), 10000))
        << ReadFile(chain / "log/nc.log");
    Peer poll({kBinkd, "-p", chain / "etc/binkd.cfg"}, chain / "log/applicant.out");
    ASSERT_TRUE(poll.Started());
    EXPECT_EQ(poll.WaitExit(20000), 0) << ReadFile(chain / "log/applicant.out");
    server.Stop();
    const std::string log = ReadFile(chain / "log/applicant.log");
    EXPECT_NE(log.find(std::string("done (to ") + c.nc + "@fidonet, OK"), std::string::npos) << log;
    EXPECT_EQ(ListDir(zoneDir), "nodapex") << log;
    EXPECT_EQ(ListDir(zoneDir + "/nodapex"), "") << log;
    EXPECT_EQ(ReadFile(chain / "app/Smith.App"), application);  // the sysop's own stays

    // What the NC received, byte for byte.
    const std::string inbound = chain / "nc/inb";
    EXPECT_EQ(ReadFile(inbound + "/Smith.App"), application) << ListDir(inbound);
    if (c.otherFileWaiting) {
      EXPECT_EQ(ReadFile(inbound + "/Other.txt"), other) << ListDir(inbound);
    }
    ASSERT_EQ(Named(inbound, ".pkt"), packets) << ListDir(inbound);

    // The NC's crashmail tosses the packet into its netmail area.
    ASSERT_EQ(RunWithOutputTo({"crashmail", "SETTINGS", chain / "nc/crashmail.prefs", "TOSS"},
                              chain / "nc/crashmail.out"),
              0)
        << ReadFile(chain / "nc/crashmail.out");
    const std::vector<std::string> tossed = Named(chain / "nc/netmail", ".msg");
    ASSERT_EQ(tossed.size(), 1u) << ListDir(chain / "nc/netmail") << "\n"
                                 << ReadFile(chain / "nc/crashmail.log");
    const std::string m = ReadFile(chain / "nc/netmail/" + tossed[0]);
    ASSERT_GT(m.size(), 190u);
    EXPECT_EQ(Field(m, 0, 36), "John Smith");
    EXPECT_EQ(Field(m, 36, 36), "NetWork Coordinator");
    EXPECT_EQ(Field(m, 72, 72), "Smith.App");
    EXPECT_EQ(Word(m, 166), c.node);     // destNode
    EXPECT_EQ(Word(m, 168), 999);        // origNode
    EXPECT_EQ(Word(m, 172), c.net);      // origNet
    EXPECT_EQ(Word(m, 174), c.net);      // destNet
    EXPECT_EQ(Word(m, 176), c.zone);     // destZone
    EXPECT_EQ(Word(m, 178), c.zone);     // origZone: the applicant's is the NC's
    EXPECT_EQ(Word(m, 186) & 0x0011, 0x0011) << Word(m, 186);  // Private, FileAttached
    const std::string text = m.substr(190);
    EXPECT_EQ(text.substr(0, std::strlen(c.kludge)), c.kludge);
    EXPECT_NE(text.find(letter), std::string::npos) << text;
  }
}

// A session of the applicant's binkd with the NC holds the NC's busy flag:
// the program waits for it, then ends with the report, nothing of the node
// touched, the application file kept. The program waits ten seconds for
// binkd's session to end before it gives up; its clock runs twenty times as
// fast here, so the test does not.
TEST(BinkdE2e, ABusyFlagHeldEndsTheRunWithNothingChanged) {
  const std::string why = WhyNot();
  if (!why.empty()) GTEST_SKIP() << why;
  const ChainCase& c = kChainCases[0];
  BinkdChain chain(c);
  const std::string busy = chain / "outb/01e20000.bsy";
  WriteFile(busy, "");
  RunOptions options;
  options.workDir = chain / "app";
  options.binkdConfigDir = chain / "etc";
  options.env = FastClock();
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(ApplyAndAcceptTheProposal(s, chain / "outb/", c.nc));
  EXPECT_EQ(s.WaitExit(15000), 5);
  EXPECT_NE(s.Shown().find("Runtime error 5 at create " + busy + "."), std::string::npos) << s.Dump();
  EXPECT_NE(s.Shown().find("nodapex: " + busy + ": File exists"), std::string::npos) << s.Dump();
  EXPECT_EQ(ListDir(chain / "outb"), "01e20000.bsy");
  EXPECT_EQ(ListDir(chain / "app"), "Smith.App");
}

}  // namespace
}  // namespace nodapex::e2e
