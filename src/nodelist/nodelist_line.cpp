#include "nodelist/nodelist_line.h"

namespace nodapex {

Text SearchKey(const Text& name) {
  Text key = Upper(LeftChars(name, static_cast<int>(kNodelistLineChars)));
  ReplaceChar(key, ' ', '_');
  return key;
}

bool LineMatches(std::string_view line, const Text& key) {
  Text read(line.substr(0, kNodelistLineChars));
  // Place 1 does not count: the first occurrence decides.
  return Pos(key, Upper(read)) >= 2;
}

EntryFields TakeEntryFields(std::string_view line) {
  Text words(line.substr(0, kNodelistLineChars));
  ReplaceChar(words, ',', ' ');
  // "Hub,100,My_BBS" has the number 100 as word 2, so fields start at word 3; ",5,My_BBS" has 5 as
  // word 1, so they start at word 2.
  int first = IsNumber(ExtractWords(words, 2, 1)) ? 3 : 2;
  return EntryFields{ExtractWords(words, first, 1), ExtractWords(words, first + 1, 1),
                     ExtractWords(words, first + 2, 1), ExtractWords(words, first + 3, 1)};
}

Text EntryFlags(std::string_view line) {
  if (!line.empty() && line.front() == ';') return Text();
  std::size_t at = 0;
  for (int field = 1; field <= 7; ++field) {
    std::size_t comma = line.find(',', at);
    if (comma == std::string_view::npos) return Text();
    at = comma + 1;
  }
  return Text(line.substr(at));
}

}  // namespace nodapex
