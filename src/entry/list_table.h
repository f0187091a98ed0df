// What the modem and mailer lists share: their tables and their list settings.
#pragma once

#include <cstddef>
#include <vector>

#include "text/text.h"

namespace nodapex {

struct ListEntry {
  const char* text;  // trailing blanks belong to the entry
  const char* flags;
};

// The entries' texts, in table order.
template <std::size_t N>
std::vector<Text> Texts(const ListEntry (&table)[N]) {
  std::vector<Text> items;
  for (const ListEntry& e : table) items.emplace_back(e.text);
  return items;
}

// Both lists: 16 rows from row 6, no Escape, no marks, no hot letters standing out.
void SetListSettings();

}  // namespace nodapex
