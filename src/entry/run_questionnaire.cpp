#include "entry/run_questionnaire.h"

#include <cstdint>
#include <string>
#include <vector>

#include "entry/questionnaire_lines.h"
#include "frame/reject_entry.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "screen/prompt.h"
#include "screen/screen.h"

namespace nodapex {

namespace {

constexpr char kAnswersFile[] = "Temp.QA";

// Answers left by a run that ended before the application file took them in,
// in whatever case they were named. The new file appears only when complete,
// so an old one must not wait for it to replace it: a quit before then would
// leave it for the next application.
void RemoveOldAnswers() {
  SearchRec rec;
  const std::uint8_t everythingButDirectories = faReadOnly | faHidden | faSysFile | faArchive;
  for (int rc = FindFirst(kAnswersFile, everythingButDirectories, rec); rc == dosOk;
       rc = FindNext(rec))
    DeleteFile(rec.path);
}

// The shared reader hands the file over line by line; its encoding is a matter
// of the whole file, so the lines are joined again and read by the
// questionnaire's own rules.
std::vector<Text> ReadQuestions() {
  TextFileReader reader;
  reader.Open("Nodapex.ext");
  std::string bytes, line;
  while (reader.ReadLine(line, std::string::npos)) {
    bytes += line;
    bytes += '\n';
    CheckForSignal();
  }
  reader.Close();
  return QuestionnaireLines(bytes);
}

}  // namespace

void RunQuestionnaire() {
  RemoveOldAnswers();
  std::vector<Text> questions = ReadQuestions();
  OutputFile answers;
  answers.Create(kAnswersFile);
  SetPromptColours(15, 1, 15, 1, 0, 7);
  answers.WriteLine(Centre("\xFE The Following is from Nodapex.Ext \xFE", 78, '\xC4'));
  answers.WriteLine("");
  for (const Text& line : questions) {
    Text answer;
    // The question is the upper edge of the box the answer is typed in.
    Text question = Centre(" " + line + " ", 78, '\xC4');
    while (true) {
      PromptString(1, 14, 78, "^" + question, kFrameSingle, answer);
      if (!answer.empty()) break;
      RejectEntry(0, 14, "You MUST! enter something (Enter N/A if it doesn't apply)");
    }
    answers.WriteLine("Q:" + Strip(question, 'A', '\xC4'));
    answers.WriteLine("A:" + answer);
  }
  answers.Close();
}

}  // namespace nodapex
