#include "entry/questionnaire_lines.h"

#include <utility>

#include "text/cp437.h"

namespace nodapex {

namespace {

// A line of 255 characters takes at most four bytes each in UTF-8.
constexpr std::size_t kRawLineLimit = 4 * Text::kMaxLength;

}  // namespace

Questions::Questions(std::string bytes) : bytes_(std::move(bytes)) {
  std::size_t eof = bytes_.find('\x1A');
  if (eof != std::string::npos) bytes_.resize(eof);
  // The whole file decides: a file written on Linux is UTF-8, one written on
  // DOS is code page 437, and no line of one should be read as the other.
  utf8_ = IsNonAsciiUtf8(bytes_);
  if (utf8_ && bytes_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

bool Questions::Next(Text& question) {
  if (pos_ >= bytes_.size()) return false;
  std::size_t end = bytes_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) end = bytes_.size();
  std::string_view line(bytes_.data() + pos_, end - pos_);
  if (utf8_) {
    // Line ends are the same bytes in both forms, so each line is converted
    // on its own, and only as far as its first 255 characters reach.
    std::string converted;
    Utf8ToCp437(line.substr(0, kRawLineLimit), converted, '?');
    question = converted;
  } else {
    question = line;
  }
  pos_ = end + 1;
  if (end < bytes_.size() && bytes_[end] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n')
    ++pos_;
  return true;
}

std::vector<Text> QuestionnaireLines(std::string_view bytes) {
  Questions questions{std::string(bytes)};
  std::vector<Text> lines;
  for (Text line; questions.Next(line);) lines.push_back(line);
  return lines;
}

}  // namespace nodapex
