#include "entry/run_questionnaire.h"

#include <cstdint>
#include <string>
#include <utility>

#include "entry/questionnaire_lines.h"
#include "frame/reject_entry.h"
#include "platform/dos.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "screen/prompt.h"
#include "screen/screen.h"
#include "text/lines.h"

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

// What reading the questionnaire came to.
enum class Questionnaire {
  Whole,
  Cut,     // the file goes on past the limit: only its whole lines within it are kept
  Absent,  // no regular file: a directory, FIFO or device, or a link to none
};

// The questionnaire's bytes, as much as `limit` allows. Of a file that goes
// on past it only the whole lines are kept, since the rest of a line cut off
// is unknown.
Questionnaire ReadQuestionnaire(std::size_t limit, std::string& bytes) {
  const Text name = "Nodapex.ext";
  WholeFile read = ReadWholeFile(ResolveName(name), name, limit, bytes, WholeFileFailure::Fatal);
  if (read == WholeFile::NotOpened) return Questionnaire::Absent;
  // A Ctrl-Z ends the text, whatever follows it.
  if (read == WholeFile::Read || bytes.find(kCtrlZ) != std::string::npos)
    return Questionnaire::Whole;
  std::size_t lastEnd = bytes.find_last_of(kLineEnds);
  bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
  return Questionnaire::Cut;
}

}  // namespace

void RunQuestionnaire(std::size_t limit) {
  std::string bytes;
  // Something at that name that is no file (placed there by someone else in
  // a directory handed out) is passed over, as if there were none.
  const Questionnaire read = ReadQuestionnaire(limit, bytes);
  if (read == Questionnaire::Absent) return;
  const bool whole = read == Questionnaire::Whole;
  RemoveOldAnswers();
  Questions questions(std::move(bytes));
  OutputFile answers;
  answers.Create(kAnswersFile);
  SetPromptColours(15, 1, 15, 1, 0, 7);
  answers.WriteLine(Centre("\xFE The Following is from Nodapex.Ext \xFE", 78, '\xC4'));
  answers.WriteLine("");
  for (Text line; questions.Next(line);) {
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
  // Read by the NC, who can mend the file.
  if (!whole)
    answers.WriteLine(Centre("\xFE The rest of Nodapex.Ext was not asked: the file is too large \xFE",
                             78, '\xC4'));
  answers.Close();
}

}  // namespace nodapex
