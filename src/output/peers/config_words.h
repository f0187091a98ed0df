// The words of a line of a tosser's configuration file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nodapex {

// The words of `line`, separated by blanks and tabs. A word that begins with
// a double quote runs to the next one (or to the end of the line), the
// quotes left out, so it may hold blanks. An unquoted word that begins with
// `comment` ends the line; "\0" is no comment character.
std::vector<std::string> ConfigWords(std::string_view line, char comment = '\0');

// True when `a` and `b` are equal but for the case of ASCII letters, as the
// tossers compare their keywords.
bool SameWord(std::string_view a, std::string_view b);

// A blank or a tab: what separates the words of a statement.
bool IsConfigBlank(char c);

}  // namespace nodapex
