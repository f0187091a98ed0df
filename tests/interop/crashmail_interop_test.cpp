// A real tosser takes what the writer stores: Debian's crashmail scans a
// *.msg netmail area holding our message and exports it, with the
// application file, to the NC. The netmail directory is the one proposed
// from the configuration crashmail itself reads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "output/peers/proposed_netmail_dir.h"
#include "output/write_netmail_message.h"
#include "program_state.h"
#include "scoped_variable.h"
#include "record/node_application.h"
#include "run_program.h"
#include "screen/screen.h"
#include "scripted_terminal.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::DirNames;
using testing::ListDir;
using testing::ReadFile;
using testing::RunWithOutputTo;
using testing::TempDir;

// The first name in `dir` that starts with `stem` and ends with `end`.
std::string FindFile(const std::string& dir, const std::string& stem, const std::string& end) {
  for (const std::string& n : DirNames(dir))
    if (n.starts_with(stem) && n.ends_with(end)) return dir + "/" + n;
  return "";
}

int Word(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

struct ZoneCase {
  const char* what;
  bool update;
  const char* ncTyped;   // as typed: sentTo
  const char* ownTyped;  // as typed or derived: sentVia
  const char* zone1Aka;  // an applicant outside zone 1 also has an address there
  const char* kludge;    // between the header and the PID line
  const char* outbound;  // the NC's zone's outbound, under the test directory
  const char* flowStem;  // net and node in hexadecimal
  int ncNet, ncNode;
  // Where crashmail finds its configuration: the file CMCONFIGFILE names, or
  // else crashmail.prefs in the current directory.
  const char* prefsNamed;
};

const ZoneCase kCases[] = {
    {"both in zone 1", false, "1:482/0", "1:482/999", nullptr, "", "outb", "01e20000", 482, 0,
     nullptr},
    {"NC in zone 2", false, "2:250/0", "2:250/999", "1:482/999",
     "\x01INTL 2:250/0.0 2:250/999.0\r\x01" "FMPT .0\r\x01" "TOPT .0", "outb.002", "00fa0000",
     250, 0, "cm.prefs"},
    {"NC in zone 1, applicant in zone 3", true, "1:482/0", "3:633/7", "1:482/7",
     "\x01INTL 1:482/0.0 3:633/7.0", "outb", "01e20000", 482, 0, nullptr},
};

// The least crashmail needs to export netmail with a file attached: the
// applicant's address as an AKA in each zone used (zone 1, whose outbound is
// "outb", first), the NC as a node with a route, file attaches allowed, and
// zone 1 for whatever carries no zone.
std::string Prefs(const std::string& d, const ZoneCase& c) {
  std::string akas;
  for (const char* aka : {c.zone1Aka, c.ownTyped})
    if (aka) akas += std::string("AKA ") + aka + "\nDOMAIN \"FidoNet\"\n";
  return "SYSOP \"John Smith\"\n"
         "LOGFILE \"" + d + "/crashmail.log\"\n"
         "LOGLEVEL 6\n"
         "DEFAULTZONE 1\n"
         "INBOUND \"" + d + "/inb\"\n"
         "OUTBOUND \"" + d + "/outb\"\n"
         "TEMPDIR \"" + d + "/tmp\"\n"
         "CREATEPKTDIR \"" + d + "/tmp\"\n"
         "PACKETDIR \"" + d + "/pkt\"\n"
         "STATSFILE \"" + d + "/crashmail.stats\"\n"
         "DUPEFILE \"" + d + "/crashmail.dupes\" 200\n"
         "FILEATTACH \"*\"\n" +
         akas +
         "NODE " + c.ncTyped + " \"\" \"\"\n"
         "ROUTE \"" + c.ncTyped + "\" \"" + c.ncTyped + "\" " + c.ownTyped + "\n"
         "NETMAIL \"NETMAIL\" " + c.ownTyped + " MSG \"" + d + "/netmail\"\n";
}

// The words of an address as ValidateAddress leaves them.
Text Blanked(const char* typed) {
  Text t = typed;
  ReplaceChar(t, ':', ' ');
  ReplaceChar(t, '/', ' ');
  return t;
}

TEST(CrashmailInterop, ExportsTheMessageAndItsFileToTheNc) {
  const std::string application_bytes = "Dear Network Coordinator,\r\n\r\n,999,Some_BBS\r\n";
  for (const ZoneCase& c : kCases) {
    SCOPED_TRACE(c.what);
    testing::ResetProgramState();
    ScriptedTerminal term;
    SetTerminal(&term);
    TempDir dir;  // the current directory
    const std::string& d = dir.path();
    for (const char* sub : {"netmail", "outb", "inb", "tmp", "pkt"}) mkdir((d + "/" + sub).c_str(), 0755);
    dir.Write("Smith.App", application_bytes);
    dir.Write(c.prefsNamed ? c.prefsNamed : "crashmail.prefs", Prefs(d, c));
    testing::NoTosserConfiguration noOtherTosser;
    if (c.prefsNamed) noOtherTosser.cmconfigfile.Set((dir / c.prefsNamed).c_str());

    NodeApplication& a = application;
    a.isUpdate = c.update;
    a.sysopName = "John Smith";
    a.bbsName = "Some BBS";
    a.currentNode = "7";
    a.netmailDir = ProposedNetmailDir();
    ASSERT_EQ(a.netmailDir, Text(d + "/netmail/"));
    a.sentTo = c.ncTyped;
    a.ncAddress = Blanked(c.ncTyped);
    a.sentVia = c.ownTyped;
    a.nodeNumber = Blanked(c.ownTyped);
    WriteNetmailMessage();
    SetTerminal(nullptr);

    std::string message = dir.Read("netmail/2.msg");
    ASSERT_GT(message.size(), 190u);
    EXPECT_EQ(message.substr(190, message.find("\r\n\x01PID") - 190), c.kludge);

    ASSERT_EQ(RunWithOutputTo({"crashmail", "SCAN"}, d + "/crashmail.out"), 0)
        << "crashmail (tools/deps.sh installs it):\n" << dir.Read("crashmail.out");
    std::string log = dir.Read("crashmail.log");
    EXPECT_NE(log.find("Routing file Smith.App"), std::string::npos) << log;

    // The flow file names crashmail's copy of the application file.
    std::string outbound = d + "/" + c.outbound;
    std::string flow = FindFile(outbound, c.flowStem, "lo");
    ASSERT_FALSE(flow.empty()) << ListDir(outbound) << "\n" << log;
    std::string copy = ReadFile(flow);
    copy = copy.substr(copy.find('/'), copy.find_first_of("\r\n") - copy.find('/'));
    EXPECT_EQ(ReadFile(copy), application_bytes) << copy;

    // The packet for the NC, with the message in it.
    std::string packetPath = FindFile(outbound, c.flowStem, "ut");
    ASSERT_FALSE(packetPath.empty()) << ListDir(outbound);
    std::string packet = ReadFile(packetPath);
    ASSERT_GT(packet.size(), 58u);
    EXPECT_EQ(Word(packet, 2), c.ncNode);   // destination node
    EXPECT_EQ(Word(packet, 22), c.ncNet);   // destination net
    EXPECT_NE(packet.find("RE: " + std::string(c.update ? "Node Number Change Request"
                                                        : "New Node Number Request")),
              std::string::npos);
    if (*c.kludge) {
      EXPECT_NE(packet.find(std::string(c.kludge).substr(0, 12)), std::string::npos);
    }
  }
  testing::ResetProgramState();
}

}  // namespace
}  // namespace nodapex
