// The NC's questionnaire in a real run: asked after the questions, answered,
// and its answers in the application file.

#include <gtest/gtest.h>

#include <string>

#include "application_steps.h"
#include "temp_dir.h"

namespace nodapex::e2e {
namespace {

TEST(QuestionnaireE2e, AnswersEndUpInTheApplicationFile) {
  RunOptions options;
  // Written on Linux: UTF-8, LF line ends.
  options.files = {{"NODAPEX.EXT", "Wie groß ist Ihr Netz?\nSince when?\n"}};
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(FillInTheForm(s));
  ASSERT_TRUE(AnswerTheQuestions(s));
  ASSERT_TRUE(s.WaitForText(13, "─ Wie groß ist Ihr Netz? ─"));
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 14 && s.CursorCol() == 2; },
                        "the cursor in the answer field"));
  s.SendKeys("\r");  // an empty answer is refused
  ASSERT_TRUE(s.WaitForText(14, "You MUST! enter something (Enter N/A if it doesn't apply)"));
  s.SendKeys(" ");  // a key ends the pause, and is dropped
  ASSERT_TRUE(s.WaitFor([&] { return !s.ScreenContains("You MUST!"); }, "the field again"));
  s.SendKeys("N/A\r");
  ASSERT_TRUE(s.WaitForText(13, "─ Since when? ─"));
  s.SendKeys("1991\r");
  ASSERT_TRUE(s.WaitForText(7, "A file Smith.App has been created in"));
  std::string app = ReadFile(s.Dir() + "/Smith.App");
  const std::string tail =
      ",CM,MO\r\n\r\n" + std::string(20, '\xC4') + "\xFE The Following is from Nodapex.Ext \xFE" +
      std::string(21, '\xC4') + "\r\n\r\nQ: Wie gro\xE1 ist Ihr Netz? \r\nA:N/A\r\n" +
      "Q: Since when? \r\nA:1991\r\n";
  ASSERT_GE(app.size(), tail.size());
  EXPECT_EQ(app.substr(app.size() - tail.size()), tail);
  EXPECT_EQ(testing::ListDir(s.Dir()), "NODAPEX.EXT Smith.App");
  EXPECT_EQ(QuitTheRun(s), 0);
}

TEST(QuestionnaireE2e, QuitDuringTheQuestionnaireLeavesNoAnswers) {
  RunOptions options;
  options.files = {{"Nodapex.ext", "Why?\r\nWhere?\r\n"}, {"temp.qa", "Q: stale \r\nA:old\r\n"}};
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(FillInTheForm(s));
  ASSERT_TRUE(AnswerTheQuestions(s));
  ASSERT_TRUE(s.WaitForText(13, "─ Why? ─"));
  s.SendKeys("Because\r");
  ASSERT_TRUE(s.WaitForText(13, "─ Where? ─"));
  EXPECT_EQ(QuitTheRun(s), 0);
  EXPECT_EQ(testing::ListDir(s.Dir()), "Nodapex.ext");
}

}  // namespace
}  // namespace nodapex::e2e
