#include "output/peers/config_words.h"

namespace nodapex {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<std::string> ConfigWords(std::string_view line, char comment) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && IsConfigBlank(line[at])) ++at;
    if (at == line.size()) break;
    if (line[at] == '"') {
      std::size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos) close = line.size();
      words.emplace_back(line.substr(at + 1, close - at - 1));
      at = close == line.size() ? close : close + 1;
      continue;
    }
    if (comment != '\0' && line[at] == comment) break;
    std::size_t end = at;
    while (end < line.size() && !IsConfigBlank(line[end])) ++end;
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool IsConfigBlank(char c) { return c == ' ' || c == '\t'; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace nodapex
