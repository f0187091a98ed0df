#include "output/write_application_file.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "app_fixture.h"
#include "platform/dos.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::AppTest;
using testing::At7;
using testing::ListDir;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class ApplicationFileTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testing::ApplicantOfDallas();
    term.Add('N');  // declines the netmail offer
  }
  TempDir dir;
};

TEST_F(ApplicationFileTest, NewApplicationByteForByte) {
  WriteApplicationFile();
  EXPECT_EQ(ReadFile("Smith.App"), ReadFile(TEST_DATA_DIR "/new_application.App"));
  EXPECT_EQ(ListDir("."), "Smith.App");
  const NodeApplication& a = application;
  EXPECT_EQ(a.nodelistLine,
            Text(",999,Some_BBS,Dallas_TX,John_Smith,1-214-555-1234,9600,H14,V32b,V42b,XA,CM,MO"));
  EXPECT_EQ(a.mailingAddress, Text(" "));
  EXPECT_EQ(a.fileBase, Text("Smith"));
}

TEST_F(ApplicationFileTest, SummaryScreenNamesTheFileAsItIs) {
  WriteFile("smith.app", "an older one");
  WriteApplicationFile();
  EXPECT_EQ(ListDir("."), "smith.app");  // replaced, not doubled
  const Grid& g = term.Shown();
  std::string row7 = " A file smith.app has been created in " + NativeName(CurrentDirectory()) + ".";
  EXPECT_EQ(At7(g, 7, row7), row7);
  EXPECT_EQ(g.At(7, 7).attr, Attr(15, 1));
  for (auto [row, text] : {std::pair<int, std::string>{9, " your NC as your node number request. DO NOT \"File Attach\" or send"},
                           {10, " smith.app without a message to inform the NC that that you have"},
                           {12, " application for a Node Number."}})
    EXPECT_EQ(At7(g, row, text), text);
  EXPECT_EQ(g.At(5, 6).ch, 218);     // the box from (5,6) to (76,13)
  EXPECT_EQ(g.At(76, 13).ch, 217);
  EXPECT_EQ(g.At(4, 14).ch, 219);    // its shadow
  EXPECT_EQ(g.At(1, 24).ch, 177);
}

// Inside the box the text has columns 7 to 75: a long directory gives up its
// start for "...", and the line still ends with its ".".
TEST_F(ApplicationFileTest, ALongDirectoryIsShortenedAtItsStartInsideTheBox) {
  const std::string deep(40, 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  ASSERT_EQ(chdir(deep.c_str()), 0);
  WriteApplicationFile();
  const std::string dir = NativeName(CurrentDirectory());
  ASSERT_GT(dir.size(), 31u);
  const std::string lead = " A file Smith.App has been created in ";
  const std::string row7 = lead + "..." + dir.substr(dir.size() - (69 - lead.size() - 4)) + ".";
  const Grid& g = term.Shown();
  EXPECT_EQ(g.Row(7, 7, 76), row7 + "│");
  EXPECT_EQ(g.At(77, 7).ch, 177);
  ASSERT_EQ(chdir(".."), 0);
}

// The netmail offer takes the summary down with RemoveBox: the summary box
// must be the last one open under the offer's menu when it reads its first key.
int boxesAtFirstKey = -1;
void RecordOpenBoxes(KeyCode&) {
  if (boxesAtFirstKey < 0) boxesAtFirstKey = OpenBoxes();
}

TEST_F(ApplicationFileTest, TheSummaryBoxIsOnTopWhenTheOfferStarts) {
  DrawBox(2, 7, 80, 18, 14, 1, kFrameShadow);  // the form's box, still open in a run
  boxesAtFirstKey = -1;
  SetKeyHook(RecordOpenBoxes);
  WriteApplicationFile();  // the offer declined: its menu goes, the summary stays
  EXPECT_EQ(boxesAtFirstKey, 3);  // the form's, the summary's, the menu's
  EXPECT_EQ(OpenBoxes(), 2);
  EXPECT_EQ(TopBox(), (BoxRect{5, 6, 76, 13}));
}

TEST_F(ApplicationFileTest, UpdateUsesTheCurrentNodeAndItsWording) {
  application.isUpdate = true;
  application.currentNode = "3";
  WriteApplicationFile();
  EXPECT_EQ(application.nodelistLine.str().substr(0, 12), ",3,Some_BBS,");
  std::string last = " request for an update to your Nodelist entry.";
  EXPECT_EQ(At7(term.Shown(), 12, last), last);
  EXPECT_NE(term.Shown().Row(9).find("node number update."), std::string::npos);
}

TEST_F(ApplicationFileTest, CityCommasOnlyLeaveTheNodelistLine) {
  application.city = "Dallas, Fort Worth";
  application.bbsName = "A, B";
  application.extraFlags = "";
  WriteApplicationFile();
  std::string file = ReadFile("Smith.App");
  EXPECT_NE(file.find("\xF0 City State       : Dallas, Fort Worth,TX\r\n"), std::string::npos);
  EXPECT_EQ(application.city, Text("Dallas Fort Worth"));
  EXPECT_EQ(application.nodelistLine,
            Text(",999,A,_B,Dallas_Fort_Worth_TX,John_Smith,1-214-555-1234,9600,H14,V32b,V42b,"));
}

TEST_F(ApplicationFileTest, AnswersFileIsCopiedInAndDeleted) {
  WriteFile("temp.qa", "Q: Why? \r\nA:Because\r\n");
  WriteApplicationFile();
  std::string file = ReadFile("Smith.App");
  const std::string tail =
      "XA,CM,MO\r\n"
      "\r\n"
      "Q: Why? \r\n"
      "A:Because\r\n";
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
  EXPECT_EQ(ListDir("."), "Smith.App");
}

// An answers file is copied in only when it is a regular file reached
// without a link: a link (to a secret, or to nothing), a directory or a
// socket at that name counts as no answers and is left where it is, and the
// application is written all the same.
TEST_F(ApplicationFileTest, AnAnswersFileThatIsNoRegularFileIsPassedOverAndLeft) {
  auto socketAt = [](const char* name) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, name);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
  };
  const struct {
    const char* what;
    std::function<void()> make;
    const char* left;
  } cases[] = {
      {"a link to a secret", [] { ASSERT_EQ(symlink("secret", "Temp.QA"), 0); },
       "Smith.App Temp.QA secret"},
      {"a link in another case", [] { ASSERT_EQ(symlink("secret", "temp.qa"), 0); },
       "Smith.App secret temp.qa"},
      {"a dangling link", [] { ASSERT_EQ(symlink("nowhere", "Temp.QA"), 0); },
       "Smith.App Temp.QA secret"},
      {"a directory", [] { ASSERT_EQ(mkdir("Temp.QA", 0755), 0); }, "Smith.App Temp.QA secret"},
      {"a socket", [&] { socketAt("Temp.QA"); }, "Smith.App Temp.QA secret"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    testing::ApplicantOfDallas();
    term.Add('N');
    TempDir here;
    WriteFile("secret", "root:x:0:0:the secret\r\n");
    c.make();
    WriteApplicationFile();
    EXPECT_EQ(ListDir("."), c.left);
    const std::string app = ReadFile("Smith.App");
    EXPECT_EQ(app.substr(app.size() - 10), "XA,CM,MO\r\n");  // no empty line, no answers
    EXPECT_EQ(app.find("secret"), std::string::npos);
    EXPECT_EQ(ReadFile("secret"), "root:x:0:0:the secret\r\n");
  }
}

// Of a leftover answers file larger than any file the program reads whole
// (64 MiB), the whole lines within that size are copied, then a line saying
// the rest was not; the file is deleted as any answers copied in.
TEST_F(ApplicationFileTest, ALeftoverAnswersFileTooLargeIsCopiedAsFarAsItFits) {
  const off_t limit = 64 << 20;
  {
    std::ofstream out("Temp.QA", std::ios::binary);
    out << "Q: Why? \r\nA:Because\r\n";
    // A hole of zeros up to the last whole line within the limit, and a line
    // across it.
    out.seekp(limit - 8);
    out << "end\r\nacross the limit\r\nQ: beyond \r\n";
  }
  WriteApplicationFile();
  const std::string app = ReadFile("Smith.App");
  const std::string tail = std::string("XA,CM,MO\r\n\r\nQ: Why? \r\nA:Because\r\n") +
                           std::string(255, '\0') + "\r\n" + std::string(8, '\xC4') +
                           "\xFE The rest of Temp.QA was not copied: the file is too large \xFE" +
                           std::string(9, '\xC4') + "\r\n";
  ASSERT_GE(app.size(), tail.size());
  EXPECT_EQ(app.substr(app.size() - tail.size()), tail);
  EXPECT_EQ(ListDir("."), "Smith.App");
}

TEST_F(ApplicationFileTest, LongNodelistLineIsCut) {
  application.bbsName = Text(std::string(250, 'B'));
  WriteApplicationFile();
  EXPECT_EQ(application.nodelistLine.size(), 255u);
  std::string file = ReadFile("Smith.App");
  EXPECT_NE(file.find(",999," + std::string(250, 'B') + "\r\n"), std::string::npos);
}

TEST_F(ApplicationFileTest, NameFromTheUserStaysInTheCurrentDirectory) {
  application.sysopName = "John ../../etc";
  WriteApplicationFile();
  EXPECT_EQ(ListDir("."), "_._.._et.App");
}

TEST_F(ApplicationFileTest, ExistingDirectoryOfThatNameIsFatal) {
  mkdir("Smith.App", 0755);
  EXPECT_EXIT(WriteApplicationFile(), ::testing::ExitedWithCode(5),
              "Runtime error 5 at create Smith.App\\.");
}

}  // namespace
}  // namespace nodapex
