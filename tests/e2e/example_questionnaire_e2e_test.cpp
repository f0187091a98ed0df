// The example questionnaire the package ships for NCs, in a real run: every
// question shown whole in the edge of its box, and the answers in the
// application file.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "application_steps.h"
#include "temp_dir.h"

namespace nodapex::e2e {
namespace {

const std::string kExample = EXAMPLE_QUESTIONNAIRE;

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Row 13 from column 1 to 80: the question framed by one blank on each side
// and centred in a line of "─", as the box's upper edge.
std::string Edge(const std::string& question) {
  std::size_t left = (78 - (question.size() + 2)) / 2;
  std::size_t right = 78 - (question.size() + 2) - left;
  std::string edge = "┌";
  for (std::size_t i = 0; i < left; ++i) edge += "─";
  edge += " " + question + " ";
  for (std::size_t i = 0; i < right; ++i) edge += "─";
  return edge + "┐";
}

TEST(ExampleQuestionnaireE2e, EveryQuestionIsAskedWholeAndAnswered) {
  const std::string example = ReadFile(kExample);
  const std::vector<std::string> questions = Lines(example);
  // A sysop of today: reached over the internet, listed in other networks.
  const std::vector<std::string> answers = {
      "bbs.example.org", "24554", "23 (telnet), 21 (FTP)", "sysop@example.org",
      "Europe/Berlin", "CM", "21:1/100@fsxnet, 39:160/1@amiganet"};
  ASSERT_EQ(questions.size(), answers.size()) << example;

  RunOptions options;
  options.files = {{"Nodapex.ext", example}};
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(FillInTheForm(s));
  ASSERT_TRUE(AnswerTheQuestions(s));
  std::string expected;
  for (std::size_t q = 0; q < questions.size(); ++q) {
    // At most 76 characters leave the question whole in the 78 of the edge.
    ASSERT_LE(questions[q].size(), 76u) << questions[q];
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(13) == Edge(questions[q]); }, questions[q]));
    ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 14 && s.CursorCol() == 2; },
                          "the cursor in the answer field"));
    s.SendKeys(answers[q] + "\r");
    expected += "Q: " + questions[q] + " \r\nA:" + answers[q] + "\r\n";
  }
  ASSERT_TRUE(s.WaitForText(7, "A file Smith.App has been created in"));
  const std::string app = ReadFile(s.Dir() + "/Smith.App");
  const std::string heading = std::string(20, '\xC4') + "\xFE The Following is from Nodapex.Ext \xFE" +
                              std::string(21, '\xC4') + "\r\n\r\n";
  std::size_t at = app.find(heading);
  ASSERT_NE(at, std::string::npos) << app;
  EXPECT_EQ(app.substr(at + heading.size()), expected);
  EXPECT_EQ(testing::ListDir(s.Dir()), "Nodapex.ext Smith.App");
  EXPECT_EQ(QuitTheRun(s), 0);
}

}  // namespace
}  // namespace nodapex::e2e
