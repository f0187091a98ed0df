// The rules for one nodelist line: the search key, the match, the fields taken.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace nodapex {

// Only this many characters of a nodelist line are read; the rest is skipped.
constexpr std::size_t kNodelistLineChars = 80;

// The key a name is looked for by: cut to 80 characters, upper-cased, every
// blank an underscore, as the nodelist writes blanks.
Text SearchKey(const Text& name);

// True when `line` (the bytes of one line, without its end) holds `key` in its
// first 80 characters, upper-cased, first at place 2 or later. An occurrence at
// the line's first character makes the line no match, even when the key comes
// again further on; an empty key matches nothing.
bool LineMatches(std::string_view line, const Text& key);

// The four fields the form opens with, as the nodelist writes them.
struct EntryFields {
  Text bbsName, city, sysopName, bbsPhone;
  friend bool operator==(const EntryFields&, const EntryFields&) = default;
};

// The fields of a matching line (its first 80 characters): commas become
// blanks and words are taken. When word 2 is a number, word 1 was a keyword
// such as "Hub" and the fields are words 3 to 6, otherwise words 2 to 5. An
// empty field shifts the later ones, as runs of blanks make one.
EntryFields TakeEntryFields(std::string_view line);

// The flags of an entry (its whole line, without its end): all after the
// seventh field, the speed, as listed, whatever stands in the keyword field.
// Empty for a comment (a line beginning with ";") and for a line of seven
// fields or fewer.
Text EntryFlags(std::string_view line);

}  // namespace nodapex
