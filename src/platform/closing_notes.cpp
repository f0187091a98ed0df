#include "platform/closing_notes.h"

#include <cstdio>

#include "platform/output_file.h"

namespace nodapex {

namespace {

std::vector<std::string>& Notes() {
  static std::vector<std::string> notes;
  return notes;
}

}  // namespace

void AddClosingNote(const std::string& line) { Notes().push_back(line); }

const std::vector<std::string>& ClosingNotes() { return Notes(); }

void ClearClosingNotes() { Notes().clear(); }

void WriteClosingNotes(bool mustSucceed) {
  std::string text;
  for (const std::string& line : Notes()) text += line + "\n";
  Notes().clear();
  if (text.empty()) return;
  if (mustSucceed) {
    WriteStandardOutput(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace nodapex
