#include "entry/questionnaire_lines.h"

#include <string>

#include "text/cp437.h"

namespace nodapex {

std::vector<Text> QuestionnaireLines(std::string_view bytes) {
  std::size_t eof = bytes.find('\x1A');
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  // The whole file decides: a file written on Linux is UTF-8, one written on
  // DOS is code page 437, and no line of one should be read as the other.
  std::string converted;
  if (IsNonAsciiUtf8(bytes)) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    Utf8ToCp437(bytes, converted, '?');
    bytes = converted;
  }
  std::vector<Text> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
      ++start;
  }
  return lines;
}

}  // namespace nodapex
