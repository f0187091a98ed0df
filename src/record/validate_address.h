// The check of a typed node address.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace nodapex {

// What an address text says: its first three words once every ":" and "/"
// is a blank, as typed ("01" and "$1E2" stay so; the third keeps a trailing
// blank when it ends the text), and their values.
struct AddressParts {
  bool valid = false;             // all three words are numbers
  Text zone, net, node;           // words 1, 2 and 3
  std::int16_t zoneNumber = 0;    // each word's value, its low 16 bits; 0 for
  std::int16_t netNumber = 0;     // a word that is no number
  std::int16_t nodeNumber = 0;
};

// The address rule: ":" and "/" are interchangeable separators, runs of them
// count as one blank, and words 1, 2 and 3 must be numbers. Nothing else is
// tested: no range, no sign, no count of words.
AddressParts SplitAddress(const Text& address);

// The check as the screens apply it: turns every "/" and ":" of `address`
// into a blank and clears application.addressValid unless the address is
// valid. It never sets the flag: callers set it just before.
void ValidateAddress(Text& address);

}  // namespace nodapex
