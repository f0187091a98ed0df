// FIFOs and devices where the program expects a text file: nothing blocks,
// nothing reads for ever, nothing writes into them.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "output/write_application_file.h"
#include "platform/output_file.h"
#include "platform/system_calls.h"
#include "screen/viewer.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::ListDir;
using testing::ReadFile;
using testing::TempDir;

// Makes `name` a FIFO, or a link to a device.
struct Special {
  const char* what;
  const char* device;  // nullptr: a FIFO
};
const Special kSpecials[] = {{"a FIFO", nullptr}, {"a link to /dev/zero", "/dev/zero"},
                             {"a link to /dev/null", "/dev/null"}};

void Make(const Special& s, const char* name) {
  if (s.device)
    ASSERT_EQ(symlink(s.device, name), 0);
  else
    ASSERT_EQ(mkfifo(name, 0644), 0);
}

class SpecialFilesTest : public testing::AppTest {};

TEST_F(SpecialFilesTest, ViewerSkipsThemAsItSkipsADirectory) {
  for (const Special& s : kSpecials) {
    SCOPED_TRACE(s.what);
    Fresh();
    TempDir dir;
    Make(s, "Intro.txt");
    TextViewer viewer;
    ResetSystemCalls();
    EXPECT_FALSE(viewer.Load("Intro.txt"));
    // Not even opened: opening a device can act on it (a serial line's modem
    // signals), and a FIFO's open could wait for a writer.
    EXPECT_EQ(SystemCallCount(SystemCall::open), 0u);
    term.Add('x');
    BrowseTextFile("INTRO.TXT", " INTRO.TXT  ");
    EXPECT_EQ(term.Remaining(), 1u);  // nothing shown, no key read
  }
}

// An answers file that is no file counts as none: the application is
// written without answers, and what is there is left as it is.
TEST_F(SpecialFilesTest, AnswersFileThatIsNoFileIsPassedOver) {
  for (const Special& s : kSpecials) {
    SCOPED_TRACE(s.what);
    Fresh();
    testing::ApplicantOfDallas();
    term.Add('N');  // declines the netmail offer
    TempDir dir;
    Make(s, "Temp.QA");
    WriteApplicationFile();
    EXPECT_EQ(ListDir("."), "Smith.App Temp.QA");
    const std::string app = ReadFile("Smith.App");
    EXPECT_EQ(app.substr(app.size() - 10), "XA,CM,MO\r\n");
  }
}

TEST(OutputFileOverSpecialFiles, ReplacesTheNodeInsteadOfWritingIntoIt) {
  TempDir dir;
  ASSERT_EQ(mkfifo("Smith.App", 0644), 0);
  OutputFile f;
  f.Create("Smith.App");
  f.WriteLine("Dear Network Coordinator,");
  f.Close();
  struct stat st;
  ASSERT_EQ(lstat("Smith.App", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadFile("Smith.App"), "Dear Network Coordinator,\r\n");
}

}  // namespace
}  // namespace nodapex
