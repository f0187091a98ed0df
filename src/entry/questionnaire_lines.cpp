#include "entry/questionnaire_lines.h"

#include <utility>

#include "text/cp437.h"
#include "text/lines.h"

namespace nodapex {

Questions::Questions(std::string bytes) : bytes_(std::move(bytes)) {
  std::size_t eof = bytes_.find(kCtrlZ);
  if (eof != std::string::npos) bytes_.resize(eof);
  Utf8Decision decision;
  decision.Judge(bytes_);
  utf8_ = decision.Utf8();
  if (utf8_ && bytes_.starts_with(kUtf8ByteOrderMark)) pos_ = kUtf8ByteOrderMark.size();
}

bool Questions::Next(Text& question) {
  std::string_view rest(bytes_.data() + pos_, bytes_.size() - pos_), line;
  if (!TakeLine(rest, line)) return false;
  pos_ = bytes_.size() - rest.size();
  if (utf8_) {
    // Line ends are the same bytes in both forms, so each line is converted
    // on its own, and only as far as its first 255 characters reach.
    std::string converted;
    Utf8ToCp437(line.substr(0, kRawLineLimit), converted, '?');
    question = Text(converted);
  } else {
    question = Text(line);  // code page 437 as it stands
  }
  return true;
}

std::vector<Text> QuestionnaireLines(std::string_view bytes) {
  Questions questions{std::string(bytes)};
  std::vector<Text> lines;
  for (Text line; questions.Next(line);) lines.push_back(line);
  return lines;
}

}  // namespace nodapex
