// The stored message the writer puts into the netmail directory, and its
// closing screen.

#include "output/write_netmail_message.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "app_fixture.h"
#include "output/build_packet.h"
#include "output/peers/binkd.h"
#include "platform/closing_notes.h"
#include "platform/system_calls.h"
#include "record/message_header.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::AppTest;
using testing::At7;
using testing::ListDir;
using testing::ReadFile;
using testing::TempDir;
using testing::WorkingDirectory;
using testing::WriteFile;

std::string Field(const std::string& message, std::size_t at, std::size_t room) {
  std::string f = message.substr(at, room);
  return f.substr(0, f.find('\0'));
}

int Word(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// An applicant as the dialog leaves the record: John Smith of Some BBS, with
// the application file in the current directory and the netmail directory
// "netmail/" beside it.
class NetmailMessageTest : public AppTest {
 protected:
  void Prepare() override {
    NodeApplication& a = application;
    a.bbsName = "Some BBS";
    a.sysopName = "John Smith";
    a.bbsPhone = "1-214-555-1234";
    a.city = "Dallas";
    a.state = "TX";
    a.speedFlags = "9600,H14,V32b,V42b";
    a.extraFlags = "XA,CM,MO";
    a.netmailDir = "netmail/";
    a.sentTo = "1:482/0";
    a.ncAddress = "1 482 0";
    a.sentVia = "1:482/999";
    a.nodeNumber = "1 482 999";
  }
  void SetUp() override {
    AppTest::SetUp();
    mkdir("netmail", 0755);
    WriteFile("Smith.App", "the application");
  }
  void AnUpdateFrom2_250_7() {
    NodeApplication& a = application;
    a.isUpdate = true;
    a.currentAddress = "2:250/7";
    a.currentNode = "7";
    a.sentTo = "2:250/0";
    a.ncAddress = "2 250 0";
    a.sentVia = "2:250/7";
    a.nodeNumber = "2 250 7";
  }
  TempDir dir;
};

TEST_F(NetmailMessageTest, NewApplicationByteForByte) {
  WriteNetmailMessage();
  EXPECT_EQ(ListDir("netmail"), "2.msg");
  std::string m = ReadFile("netmail/2.msg");
  ASSERT_GT(m.size(), 190u);
  EXPECT_EQ(Field(m, 0, 36), "John Smith");
  EXPECT_EQ(Field(m, 36, 36), "NetWork Coordinator");
  EXPECT_EQ(Field(m, 72, 72), WorkingDirectory() + "/Smith.App");
  EXPECT_EQ(m.substr(144, 20), std::string("05 Mar 26  09:07:03") + '\0');
  const int words[13] = {0, 0, 999, 0, 482, 482, 1, 1, 0, 0, 0, 0x0191, 0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Word(m, 164 + 2 * i), words[i]) << "word " << i;
  EXPECT_EQ(m.substr(190), ReadFile(TEST_DATA_DIR "/new_netmail.txt"));
  const NodeApplication& a = application;
  EXPECT_EQ(a.nodeNumber, Text("999"));  // set back for the nodelist line
  EXPECT_EQ(a.fileBase, Text("Smith"));
  EXPECT_EQ(kludgeText, Text());
}

TEST_F(NetmailMessageTest, UpdateByteForByte) {
  AnUpdateFrom2_250_7();
  WriteNetmailMessage();
  std::string m = ReadFile("netmail/2.msg");
  ASSERT_GT(m.size(), 190u);
  const int words[13] = {0, 0, 7, 0, 250, 250, 2, 2, 0, 0, 0, 0x0191, 0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Word(m, 164 + 2 * i), words[i]) << "word " << i;
  EXPECT_EQ(m.substr(190), ReadFile(TEST_DATA_DIR "/update_netmail.txt"));
  EXPECT_EQ(application.nodeNumber, Text("2 250 7"));
  EXPECT_EQ(application.nodelistLine.str().substr(0, 3), ",7,");
}

TEST_F(NetmailMessageTest, SubjectIsTheFileAsTheDiskNamesIt) {
  unlink("Smith.App");
  WriteFile("smith.APP", "the application");
  application.sysopName = "John Smith but a name longer than thirty-five";
  WriteNetmailMessage();
  std::string m = ReadFile("netmail/2.msg");
  EXPECT_EQ(Field(m, 72, 72), WorkingDirectory() + "/smith.APP");
  EXPECT_EQ(Field(m, 0, 36), "John Smith but a name longer than t");
  EXPECT_NE(m.find("\r\n   John Smith but a name longer than thirty-five\r\n"), std::string::npos);
  EXPECT_EQ(At7(term.Shown(), 13, " Please Review smith.APP to insure"),
            " Please Review smith.APP to insure");
}

TEST_F(NetmailMessageTest, ClosingScreenNamesTheMessageAsCreated) {
  WriteFile("netmail/1.MSG", "");
  WriteFile("netmail/5.Msg", "");
  long long before = term.NowMs();
  WriteNetmailMessage();
  EXPECT_EQ(ListDir("netmail"), "1.MSG 5.Msg 6.msg");
  const Grid& g = term.Shown();
  for (auto [row, text] : {std::pair<int, std::string>{11, " Message 6.msg has been Created in netmail/"},
                           {12, " It was sent to Node Number 1:482/0 Via Node Number 1:482/999"},
                           {13, " Please Review Smith.App to insure all the information is correct"},
                           {14, " if it is not please delete the above message and rerun Nodapex"}})
    EXPECT_EQ(At7(g, row, text), text);
  EXPECT_EQ(g.At(7, 11).attr, Attr(15, 1));
  EXPECT_EQ(g.At(5, 10).ch, 218);  // the box from (5,10) to (75,15), with its shadow
  EXPECT_EQ(g.At(75, 15).ch, 217);
  EXPECT_EQ(g.At(4, 16).ch, 219);
  EXPECT_EQ(g.At(1, 25).ch, 177);
  EXPECT_NE(g.Row(18).find(" ≡ Press any key or wait 5 seconds ≡ "), std::string::npos);
  EXPECT_EQ(g.At(40, 18).attr, Attr(0, 7));
  EXPECT_GE(term.NowMs() - before, 4900);  // no key: the whole wait

  Fresh();
  term.Add('x');
  before = term.NowMs();
  WriteNetmailMessage();
  EXPECT_LT(term.NowMs() - before, 100);  // a key ends it
  EXPECT_TRUE(term.ScriptDone());
}

// Row 12 names the addresses as typed; long ones are shortened at their ends
// so that the row stays inside the box, in the .msg's closing box and in
// binkd's alike.
TEST_F(NetmailMessageTest, LongAddressesAreShortenedInsideTheBox) {
  const std::string outb = dir / "outb";
  WriteFile("binkd.cfg", "domain fidonet " + outb + " 1\naddress 1:482/999\ndefnode\n");
  const struct {
    const char* to;
    const char* via;
    const char* row;
  } cases[] = {
      {"1:482/0", "1:482/999", " It was sent to Node Number 1:482/0 Via Node Number 1:482/999"},
      {"1:482/00000000", "1:482/999",  // exactly the box's room
       " It was sent to Node Number 1:482/00000000 Via Node Number 1:482/999"},
      {"1:482/000000000", "1:482/999",
       " It was sent to Node Number 1:482/00000... Via Node Number 1:482/999"},
      {"1:482/0", "1:482/0000000000000000000",
       " It was sent to Node Number 1:482/0 Via Node Number 1:482/0000000..."},
      {"21:12345/0000000000", "21:12345/9999999999",
       " It was sent to Node Number 21:12345... Via Node Number 21:12345/..."},
      {"   1:482/0", "1:482/0000000000000000000000000000000000000000000000000000",
       " It was sent to Node Number    1:482/0 Via Node Number 1:482/0000..."},
  };
  for (bool throughBinkd : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.to) + (throughBinkd ? " through binkd" : ""));
      Fresh();
      std::filesystem::remove_all(outb);
      mkdir(outb.c_str(), 0755);
      SetBinkdConfigPlaces({dir / "binkd.cfg"});
      application.netmailDir = throughBinkd ? Text(outb + "/") : Text("netmail/");
      application.sentTo = c.to;
      application.sentVia = c.via;
      WriteNetmailMessage();
      const std::string row = c.row;
      EXPECT_EQ(term.Shown().Row(12, 7, 74), row + std::string(68 - row.size(), ' '));
      EXPECT_EQ(term.Shown().Row(12, 75, 75), "│");
    }
  }
}

TEST_F(NetmailMessageTest, ANameThatIsTakenIsNeverReplaced) {
  mkdir("netmail/2.msg", 0755);              // not counted, but taken
  ASSERT_EQ(symlink("nowhere", "netmail/3.MSG"), 0);
  WriteNetmailMessage();
  EXPECT_EQ(ListDir("netmail"), "2.msg 3.MSG 4.msg");
  EXPECT_NE(term.Shown().Row(11).find(" Message 4.msg has been Created"), std::string::npos);
}

// A directory of many names taken but not counted is read once for the
// number and once more as the message is put in place (where a name that
// came meanwhile in another case is looked for), not once for each name
// stepped over.
TEST_F(NetmailMessageTest, ManyTakenNamesAreSteppedOverInOneReading) {
  const int taken = 2000;
  for (int n = 2; n <= taken + 1; ++n) mkdir(("netmail/" + std::to_string(n) + ".MSG").c_str(), 0755);
  ResetSystemCalls();
  WriteNetmailMessage();
  EXPECT_EQ(ReadFile("netmail/2002.msg").substr(0, 10), "John Smith");
  EXPECT_LE(SystemCallCount(SystemCall::opendir), 2u);
  // Each reading: the entries, the temporary file, "." and "..", the end.
  EXPECT_LE(SystemCallCount(SystemCall::readdir), 2 * (taken + 4u));
  ResetSystemCalls();
}

// A message that appears after the number was chosen, in any case, is never
// replaced: the next free number is taken, stepping over the names taken
// before.
const char* appearing;
void MessageAppears(SystemCall call, unsigned nth) {
  if (call != SystemCall::mkostemp || nth != 1) return;
  int fd = ::open(appearing, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0 && ::write(fd, "a tosser's", 10) == 10) ::close(fd);
}

TEST_F(NetmailMessageTest, AMessageThatAppearsMeanwhileIsNeverReplaced) {
  struct Case {
    const char* what;
    const char* appears;
    const char* listed;
  } const cases[] = {
      {"by the same name", "netmail/2.msg", "2.msg 3.MSG 4.msg"},
      {"in another case", "netmail/2.MSG", "2.MSG 3.MSG 4.msg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    TempDir here;
    mkdir("netmail", 0755);
    WriteFile("Smith.App", "the application");
    mkdir("netmail/3.MSG", 0755);  // taken before: stepped over
    appearing = c.appears;
    ResetSystemCalls();
    SetSystemCallObserver(MessageAppears);
    WriteNetmailMessage();
    ResetSystemCalls();
    EXPECT_EQ(ListDir("netmail"), c.listed);
    EXPECT_EQ(ReadFile(c.appears), "a tosser's");
    EXPECT_EQ(ReadFile("netmail/4.msg").substr(0, 10), "John Smith");
    EXPECT_NE(term.Shown().Row(11).find(" Message 4.msg has been Created"), std::string::npos);
  }
}

// The box of the closing screen, saying why no message was written.
std::string Refusal(const Grid& g) { return g.Dump(7, 11, 74, 14); }

TEST_F(NetmailMessageTest, NoFreeNumberWritesNothing) {
  struct Case {
    const char* what;
    std::vector<const char*> files, dirs;
  } const cases[] = {
      {"32767 is the highest", {"32767.msg"}, {}},
      {"stepping past 32767", {"32766.msg"}, {"32767.msg"}},
  };
  for (const Case& c : cases) {
    Fresh();
    TempDir here;
    mkdir("netmail", 0755);
    WriteFile("Smith.App", "the application");
    for (const char* f : c.files) WriteFile(std::string("netmail/") + f, "");
    for (const char* d : c.dirs) mkdir((std::string("netmail/") + d).c_str(), 0755);
    std::string before = ListDir("netmail");
    WriteNetmailMessage();
    EXPECT_EQ(ListDir("netmail"), before) << c.what;
    std::string box = Refusal(term.Shown());
    EXPECT_NE(box.find("No message was written: the netmail directory has no free message"),
              std::string::npos) << c.what << "\n" << box;
    EXPECT_NE(box.find(" netmail/"), std::string::npos) << box;
    EXPECT_NE(box.find("Send Smith.App to your NC"), std::string::npos) << box;
  }
}

TEST_F(NetmailMessageTest, AnAttachPathTheNcCannotUseWritesNothing) {
  struct Case {
    const char* what;
    std::string subdir;
    const char* why;
  } const cases[] = {
      {"a blank", "my fido", "a tosser splits a file attach at blanks"},
      {"a comma", "fido,net", "a tosser splits a file attach at blanks"},
      {"longer than 71", std::string(70, 'd'), "a file attach names at most 71 characters"},
  };
  for (const Case& c : cases) {
    Fresh();
    TempDir outer;
    mkdir("netmail", 0755);
    std::string netmail = WorkingDirectory() + "/netmail/";
    mkdir(c.subdir.c_str(), 0755);
    ASSERT_EQ(chdir(c.subdir.c_str()), 0);
    WriteFile("Smith.App", "the application");
    application.netmailDir = Text(netmail);
    WriteNetmailMessage();
    EXPECT_EQ(ListDir(netmail), "") << c.what;
    EXPECT_EQ(ListDir("."), "Smith.App") << c.what;
    const Grid& g = term.Shown();
    std::string box = Refusal(g);
    EXPECT_NE(box.find("No message was written: " + std::string(c.why)), std::string::npos)
        << c.what << "\n" << box;
    std::string path = g.Row(13, 7, 74);
    path.erase(path.find_last_not_of(' ') + 1);
    EXPECT_EQ(path.substr(path.size() - 10), "/Smith.App") << box;  // the path, at its end
    EXPECT_NE(box.find("Send Smith.App to your NC"), std::string::npos) << box;
    // The box and colours of the closing screen, the text inside it.
    EXPECT_EQ(g.At(5, 10).ch, 218);
    EXPECT_EQ(g.At(7, 13).attr, Attr(15, 1));
    EXPECT_EQ(g.At(75, 13).ch, 179);
    EXPECT_EQ(g.At(4, 13).ch, 219);
    ASSERT_EQ(chdir(outer.path().c_str()), 0);
  }
}

TEST_F(NetmailMessageTest, ACurrentDirectoryTheSystemCannotNameWritesNothing) {
  // Its path is longer than the system returns, so the attached file could
  // not be named: as a path longer than the field.
  ResetSystemCalls();
  FailSystemCall(SystemCall::getcwd, 1, ENAMETOOLONG, 0);
  WriteNetmailMessage();
  ResetSystemCalls();
  EXPECT_EQ(ListDir("netmail"), "");
  std::string box = Refusal(term.Shown());
  EXPECT_NE(box.find("No message was written: a file attach names at most 71 characters"),
            std::string::npos)
      << box;
  EXPECT_NE(box.find("Send Smith.App to your NC"), std::string::npos) << box;
}

TEST_F(NetmailMessageTest, APathOfExactly71CharactersIsAttached) {
  int room = 71 - static_cast<int>(WorkingDirectory().size()) - 1 - 10;  // "/" sub "/Smith.App"
  ASSERT_GT(room, 0) << "the temporary directory's path is too long for this test";
  std::string sub(static_cast<std::size_t>(room), 's');
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  ASSERT_EQ(chdir(sub.c_str()), 0);
  WriteFile("Smith.App", "the application");
  application.netmailDir = Text(dir.path() + "/netmail/");
  WriteNetmailMessage();
  std::string m = ReadFile(dir.path() + "/netmail/2.msg");
  ASSERT_GT(m.size(), 190u);
  EXPECT_EQ(Field(m, 72, 72), WorkingDirectory() + "/Smith.App");
  EXPECT_EQ(Field(m, 72, 72).size(), 71u);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

TEST_F(NetmailMessageTest, ALongDirectoryIsShortenedAtItsStart) {
  std::string deep = std::string(40, 'a') + "/" + std::string(40, 'b');
  mkdir(deep.substr(0, 40).c_str(), 0755);
  ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  ASSERT_EQ(chdir(deep.c_str()), 0);
  WriteFile("Smith.App", "the application");
  application.netmailDir = Text(dir.path() + "/netmail/");
  WriteNetmailMessage();
  std::string row13 = term.Shown().Row(13, 7, 74);
  EXPECT_EQ(row13.substr(0, 4), " ...");
  EXPECT_EQ(row13.substr(row13.size() - 20), std::string(10, 'b') + "/Smith.App");
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

TEST_F(NetmailMessageTest, AFailedCreateIsFatalAndLeavesNoMessage) {
  // The name in the report is the one the create used: the directory as
  // typed, wildcards and all, where nothing of that name was found.
  mkdir("mail", 0755);
  const std::pair<const char*, const char*> cases[] = {
      {"nowhere/", "nowhere/2\\.msg"},
      {"ma*/", "ma\\*/2\\.msg"},
  };
  for (const auto& [typed, file] : cases) {
    SCOPED_TRACE(typed);
    application.netmailDir = typed;
    EXPECT_EXIT(WriteNetmailMessage(), ::testing::ExitedWithCode(3),
                std::string("^Runtime error 3 at create ") + file + "\\.\nnodapex: " + file +
                    ": No such file or directory\n$");
    EXPECT_EQ(ListDir("."), "Smith.App mail netmail");
    EXPECT_EQ(ListDir("mail"), "");
  }
}

// binkd's configured outbound, however the dialog named it, receives the
// message as a packet for binkd to send; a directory that only looks like an
// outbound gets the N.msg as any netmail directory.
TEST_F(NetmailMessageTest, BinkdsOutboundGetsThePacketAndNoMessageFile) {
  const std::string outb = dir / "outb";
  mkdir(outb.c_str(), 0755);
  mkdir("lookalike", 0755);
  ASSERT_EQ(symlink(outb.c_str(), "linked"), 0);
  WriteFile("binkd.cfg", "domain fidonet " + outb + " 1\naddress 1:482/999\nnode 1:482/0 nc\n");
  const std::string text = ReadFile(TEST_DATA_DIR "/new_netmail.txt");
  for (const char* typed : std::initializer_list<const char*>{"OUTB/", "linked/", nullptr}) {
    SCOPED_TRACE(typed ? typed : "the path itself");
    Fresh();
    SetBinkdConfigPlaces({dir / "binkd.cfg"});
    application.netmailDir = typed ? Text(typed) : Text(outb + "/");
    WriteNetmailMessage();
    EXPECT_EQ(ListDir(outb), "01e20000.flo 69a947b7.pkt nodapex");
    // The directory, shortened at its start to fit the box.
    const std::string row11 = term.Shown().Row(11, 7, 74);
    EXPECT_EQ(row11.substr(0, 45), " Message 69a947b7.pkt has been Created in ...");
    EXPECT_EQ(row11.substr(row11.size() - 6), "/outb/");
    EXPECT_EQ(At7(term.Shown(), 12, " It was sent to Node Number 1:482/0 Via Node Number 1:482/999"),
              " It was sent to Node Number 1:482/0 Via Node Number 1:482/999");
    const std::string p = ReadFile(outb + "/69a947b7.pkt");
    const std::size_t message = kPacketHeaderSize;
    ASSERT_GT(p.size(), message + 34);
    EXPECT_EQ(Word(p, message + 10), 0x0011);  // Private, FileAttached
    EXPECT_EQ(p.substr(message + 14, 20), std::string("05 Mar 26  09:07:03") + '\0');
    EXPECT_EQ(p.substr(message + 34, 41),
              std::string("NetWork Coordinator") + '\0' + "John Smith" + '\0' + "Smith.App" + '\0');
    EXPECT_EQ(p.substr(message + 75), text + std::string(3, '\0'));
    EXPECT_EQ(ClosingNotes(), std::vector<std::string>{"nodapex: the message for 1:482/0 is in "
                                                       "binkd's outbound " + outb + "/"});
    for (const char* made : {"01e20000.flo", "69a947b7.pkt", "nodapex/Smith.App"})
      unlink((outb + "/" + made).c_str());
  }
  Fresh();
  SetBinkdConfigPlaces({dir / "binkd.cfg"});
  application.netmailDir = "lookalike/";
  WriteNetmailMessage();
  EXPECT_EQ(ListDir("lookalike"), "2.msg");
}

}  // namespace
}  // namespace nodapex
