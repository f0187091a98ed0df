#include "entry/run_questionnaire.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "app_fixture.h"
#include "entry/questionnaire_lines.h"
#include "frame/key_hook.h"
#include "output/write_application_file.h"
#include "platform/system_calls.h"
#include "scripted_terminal.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::AppTest;
using testing::ListDir;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(QuestionnaireLines, LineEndsEndOfFileAndEncoding) {
  const std::string longLine(300, 'x');
  std::string longUtf8;
  for (int i = 0; i < 300; ++i) longUtf8 += "\xC3\xA9";  // é
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF", "One\r\nTwo\r\n", {"One", "Two"}},
      {"LF, last line unended", "One\nTwo", {"One", "Two"}},
      {"CR alone", "One\rTwo\r", {"One", "Two"}},
      {"empty lines are questions", "\r\n\nOne\r\n\r\n", {"", "", "One", ""}},
      {"Ctrl-Z ends the file", "One\r\n\x1A" "Junk\r\n", {"One"}},
      {"Ctrl-Z inside a line", "One\x1A" "Junk", {"One"}},
      {"code page 437 as it is", "Gr\x94\xE1" "e\r\n\xC4\r\n", {"Gr\x94\xE1" "e", "\xC4"}},
      {"UTF-8 converted", "Gr\xC3\xB6\xC3\x9F" "e\n\xE2\x94\x80\n", {"Gr\x94\xE1" "e", "\xC4"}},
      {"byte-order mark dropped", "\xEF\xBB\xBF" "Caf\xC3\xA9\n", {"Caf\x82"}},
      {"a mark alone", "\xEF\xBB\xBF", {}},
      {"no code page 437 form", "\xE2\x82\xAC 5\n", {"? 5"}},
      // One byte that is no UTF-8 makes the whole file code page 437.
      {"the whole file decides", "Caf\xC3\xA9\n\x82t\xE9\n", {"Caf\xC3\xA9", "\x82t\xE9"}},
      {"after a Ctrl-Z nothing counts", "Caf\xC3\xA9\n\x1A\x82", {"Caf\x82"}},
      {"long line cut", longLine + "\r\nNext", {longLine.substr(0, 255), "Next"}},
      {"cut after conversion", longUtf8, {std::string(255, '\x82')}},
  };
  for (const auto& c : cases) {
    std::vector<Text> got = QuestionnaireLines(c.bytes);
    std::vector<Text> want(c.lines.begin(), c.lines.end());
    EXPECT_EQ(got, want) << c.what;
  }
}

// The heading of the answers file: the title in a line of 78 "─".
const std::string kHeading = std::string(20, '\xC4') +
                             "\xFE The Following is from Nodapex.Ext \xFE" +
                             std::string(21, '\xC4') + "\r\n\r\n";

// The screen as it was when the first key was read.
Grid screenAtFirstKey;
bool firstKeySeen = false;
void RecordFirstScreen(KeyCode&) {
  if (firstKeySeen) return;
  firstKeySeen = true;
  screenAtFirstKey = TheScreen();
}

class QuestionnaireTest : public AppTest {
 protected:
  void Prepare() override {
    SetKeyHook(KeyHook);
    term.RecordShows(true);
  }
  TempDir dir;
};

TEST_F(QuestionnaireTest, EveryLineAskedAndWrittenByteForByte) {
  WriteFile("nodapex.EXT", "Do you run a BBS?\r\n\r\nHours \xC4\xC4 online\r\n");
  term.Type("Yes\rN/A\r24\r");
  RunQuestionnaire();
  EXPECT_EQ(ReadFile("Temp.QA"), kHeading +
                                     "Q: Do you run a BBS? \r\nA:Yes\r\n"
                                     "Q:  \r\nA:N/A\r\n"
                                     "Q: Hours  online \r\nA:24\r\n");
  EXPECT_EQ(ListDir("."), "Temp.QA nodapex.EXT");
  // The questions as the box's upper edge, centred in "─", the "─" of the
  // third one shown.
  auto edge = [](const std::string& q) {
    std::string line;
    int left = (78 - static_cast<int>(q.size())) / 2;
    for (int i = 0; i < left; ++i) line += "─";
    line += q;
    for (int i = left + static_cast<int>(q.size()); i < 78; ++i) line += "─";
    return "┌" + line + "┐";
  };
  EXPECT_TRUE(term.EverShowed(13, edge(" Do you run a BBS? ")));
  EXPECT_TRUE(term.EverShowed(13, edge("  ")));
  std::string third = edge(" Hours xx online ");
  third.replace(third.find("xx"), 2, "──");
  EXPECT_TRUE(term.EverShowed(13, third));
}

TEST_F(QuestionnaireTest, TheBoxAndItsColours) {
  WriteFile("Nodapex.ext", "Why?\r\n");
  SetKeyHook(RecordFirstScreen);
  firstKeySeen = false;
  term.Type("x\r");
  RunQuestionnaire();
  const Grid& g = screenAtFirstKey;
  EXPECT_EQ(g.Row(13, 1, 3), "┌──");
  EXPECT_EQ(g.Row(13, 37, 44), "─ Why? ─");
  EXPECT_EQ(g.Row(15, 1, 2), "└─");
  EXPECT_EQ(g.Row(14, 80, 80), "│");
  EXPECT_EQ(g.At(1, 13).attr, Attr(15, 1));
  EXPECT_EQ(g.At(40, 13).attr, Attr(15, 1));
  std::string pads;
  for (int i = 0; i < 78; ++i) pads += "·";
  EXPECT_EQ(g.Row(14, 2, 79), pads);
  EXPECT_EQ(g.At(2, 14).attr, Attr(0, 7));
  EXPECT_EQ(g.cursor.col, 2);
  EXPECT_EQ(g.cursor.row, 14);
}

TEST_F(QuestionnaireTest, EmptyAnswerIsRefusedAlsoAfterEscape) {
  WriteFile("Nodapex.ext", "Why?\r\n");
  // Enter on the empty field; then Escape, and "Opps, nevermind".
  term.Add({Key::Enter, Wait(2000), Key::Esc, Wait(100), 'O', Wait(2000)});
  term.Type("Because\r");
  RunQuestionnaire();
  EXPECT_EQ(term.Bells(), 2);
  const std::string message = "You MUST! enter something (Enter N/A if it doesn't apply)";
  EXPECT_TRUE(term.EverShowed(14, message));
  bool red = false;
  for (const Grid& g : term.ShownHistory())
    if (g.Row(14).find(message) != std::string::npos) red = g.At(40 - 57 / 2, 14).attr == Attr(4, 7);
  EXPECT_TRUE(red);
  EXPECT_EQ(ReadFile("Temp.QA"), kHeading + "Q: Why? \r\nA:Because\r\n");
}

TEST_F(QuestionnaireTest, EmptyQuestionnaireGivesTheHeadingOnly) {
  WriteFile("Nodapex.ext", "");
  RunQuestionnaire();
  EXPECT_EQ(ReadFile("Temp.QA"), kHeading);
}

TEST_F(QuestionnaireTest, LinuxFileInUtf8) {
  // LF line ends, a byte-order mark, a Ctrl-Z at the end.
  WriteFile("Nodapex.ext", "\xEF\xBB\xBF" "Welche St\xC3\xA4" "dte?\nOK\n\x1A");
  term.Type("Wien\ryes\r");
  RunQuestionnaire();
  EXPECT_EQ(ReadFile("Temp.QA"),
            kHeading + "Q: Welche St\x84" "dte? \r\nA:Wien\r\nQ: OK \r\nA:yes\r\n");
  EXPECT_TRUE(term.EverShowed(13, " Welche Städte? "));
}

TEST_F(QuestionnaireTest, LongQuestionShowsAndKeepsItsMiddle) {
  std::string line;
  for (int i = 0; i < 8; ++i) line += "0123456789";
  WriteFile("Nodapex.ext", line + "\r\n");
  term.Type("x\r");
  RunQuestionnaire();
  // " " + 80 characters + " " gives the middle 78: the line without its ends.
  EXPECT_TRUE(term.EverShowed(13, "┌" + line.substr(1, 78) + "┐"));
  EXPECT_EQ(ReadFile("Temp.QA"), kHeading + "Q:" + line.substr(1, 78) + "\r\nA:x\r\n");
}

TEST_F(QuestionnaireTest, OldAnswersGoAtTheStartAndALinkIsNotFollowed) {
  WriteFile("Nodapex.ext", "Why?\r\n");
  WriteFile("elsewhere", "keep me");
  ASSERT_EQ(symlink("elsewhere", "temp.qa"), 0);
  WriteFile("TEMP.QA", "Q: stale \r\nA:answers\r\n");
  term.Type("x\r");
  RunQuestionnaire();
  EXPECT_EQ(ListDir("."), "Nodapex.ext Temp.QA elsewhere");
  EXPECT_EQ(ReadFile("elsewhere"), "keep me");
  struct stat st;
  ASSERT_EQ(lstat("Temp.QA", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadFile("Temp.QA"), kHeading + "Q: Why? \r\nA:x\r\n");
}

TEST_F(QuestionnaireTest, QuitLeavesNoAnswersFile) {
  WriteFile("Nodapex.ext", "Why?\r\nWhere?\r\n");
  WriteFile("Temp.QA", "Q: stale \r\nA:answers\r\n");
  term.Type("First\r");
  term.Add({Key::Esc, Wait(100), 'Y'});
  EXPECT_THROW(RunQuestionnaire(), testing::ProgramEnded);
  EXPECT_EQ(ListDir("."), "Nodapex.ext");
}

// Something at that name that is no regular file, as someone else may leave
// in a directory handed out, is passed over as if there were no
// questionnaire: nothing is asked, nothing opened that could block or act
// (a FIFO, a device), and the answers of an earlier run stay where they are.
TEST_F(QuestionnaireTest, WhatIsNoRegularFileIsPassedOverAsIfThereWereNone) {
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a directory", [] { ASSERT_EQ(mkdir("Nodapex.ext", 0755), 0); }},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("nodapex.EXT", 0644), 0); }},
      {"a link to a device", [] { ASSERT_EQ(symlink("/dev/zero", "Nodapex.ext"), 0); }},
      {"a link to a directory", [] { ASSERT_EQ(symlink("/", "Nodapex.ext"), 0); }},
      {"a dangling link", [] { ASSERT_EQ(symlink("nowhere", "Nodapex.ext"), 0); }},
      {"a link to itself", [] { ASSERT_EQ(symlink("Nodapex.ext", "Nodapex.ext"), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir here;
    c.make();
    WriteFile("Temp.QA", "Q: from before \r\nA:kept\r\n");
    const std::string before = ListDir(".");
    RunQuestionnaire();
    EXPECT_EQ(term.Remaining(), 0u);
    EXPECT_EQ(ListDir("."), before);
    EXPECT_EQ(ReadFile("Temp.QA"), "Q: from before \r\nA:kept\r\n");
  }
}

// A sysop's own link to a shared questionnaire is followed; a file that is
// there but cannot be read still ends the run.
TEST_F(QuestionnaireTest, ALinkToARegularFileIsReadAndAFailedOpenIsFatal) {
  WriteFile("shared.ext", "Why?\r\n");
  ASSERT_EQ(symlink("shared.ext", "Nodapex.ext"), 0);
  term.Type("Because\r");
  RunQuestionnaire();
  EXPECT_EQ(ReadFile("Temp.QA"), kHeading + "Q: Why? \r\nA:Because\r\n");
  EXPECT_EXIT(
      {
        ResetSystemCalls();
        FailSystemCall(SystemCall::open, 1, EACCES);
        RunQuestionnaire();
      },
      ::testing::ExitedWithCode(5),
      "^Runtime error 5 at open Nodapex.ext\\.\nnodapex: Nodapex.ext: Permission denied\n$");
}

// Of a questionnaire larger than the program reads, the whole lines within
// the limit are asked and the answers end by saying the rest was not; no more
// of the file is read than the limit and a block. A file within the limit is
// read as ever.
TEST_F(QuestionnaireTest, AFileTooLargeIsAskedAsFarAsItFits) {
  const std::size_t limit = 20;
  const std::string note = std::string(7, '\xC4') +
                           "\xFE The rest of Nodapex.Ext was not asked: the file is too large \xFE" +
                           std::string(7, '\xC4') + "\r\n";
  const struct {
    const char* what;
    std::string file;
    std::vector<std::string> asked;
    bool cut;
  } cases[] = {
      {"within the limit", "Why?\r\nHow long?\r\n", {"Why?", "How long?"}, false},
      {"exactly the limit is whole", "Why?\r\nHow long?\r\nOK\r", {"Why?", "How long?", "OK"}, false},
      {"a line the limit cuts is not asked", "Why?\r\nHow long?\r\nAge?\r\n", {"Why?", "How long?"}, true},
      {"the limit between CR and LF", "Why?\r\nHow long?\r\nOK\r\n", {"Why?", "How long?", "OK"}, true},
      {"a Ctrl-Z within the limit ends the file", "Why?\r\n\x1A" + std::string(1000, 'x'), {"Why?"}, false},
      {"one line past the limit", std::string(1 << 20, 'x'), {}, true},
      {"lines far past the limit", std::string(1 << 19, '\n'), std::vector<std::string>(20, ""), true},
      // What was read decides; what was not cannot.
      {"UTF-8 as far as read", "Caf\xC3\xA9?\r\n" + std::string(100, '\xE9'), {"Caf\x82?"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    WriteFile("Nodapex.ext", c.file);
    std::string want = kHeading;
    for (const std::string& q : c.asked) {
      term.Type("x\r");
      want += "Q: " + q + " \r\nA:x\r\n";
    }
    if (c.cut) want += note;
    ResetSystemCalls();
    RunQuestionnaire(limit);
    EXPECT_LE(SystemCallCount(SystemCall::read), 2u);
    EXPECT_EQ(ReadFile("Temp.QA"), want);
    EXPECT_TRUE(term.ScriptDone());
  }
}

class AnswersInTheApplicationTest : public QuestionnaireTest {
 protected:
  void Prepare() override {
    QuestionnaireTest::Prepare();
    NodeApplication& a = application;
    a.sysopName = "John Smith";
    a.mailingAddress = "\xFA";
    a.nodeNumber = "999";
  }
};

TEST_F(AnswersInTheApplicationTest, AppendedAfterAnEmptyLineThenDeleted) {
  WriteFile("Nodapex.ext", "Why?\r\n");
  term.Type("Because\r");
  RunQuestionnaire();
  std::string answers = ReadFile("Temp.QA");
  term.Add('N');  // declines the netmail offer
  WriteApplicationFile();
  std::string app = ReadFile("Smith.App");
  std::string tail = ",999,,_,John_Smith,,,\r\n\r\n" + answers;
  ASSERT_GE(app.size(), tail.size());
  EXPECT_EQ(app.substr(app.size() - tail.size()), tail);
  EXPECT_EQ(ListDir("."), "Nodapex.ext Smith.App");
}

TEST_F(AnswersInTheApplicationTest, TheFileDeletedIsTheOneRead) {
  // Two spellings side by side, as a case-sensitive file system allows.
  WriteFile("Temp.QA", "Q: read \r\nA:this\r\n");
  WriteFile("Temp.qa", "Q: not \r\nA:this\r\n");
  term.Add('N');
  WriteApplicationFile();
  std::string app = ReadFile("Smith.App");
  EXPECT_NE(app.find("\r\n\r\nQ: read \r\nA:this\r\n"), std::string::npos);
  EXPECT_EQ(app.find("Q: not"), std::string::npos);
  EXPECT_EQ(ListDir("."), "Smith.App Temp.qa");
}

}  // namespace
}  // namespace nodapex
