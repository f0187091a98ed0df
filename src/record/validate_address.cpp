#include "record/validate_address.h"

#include "record/node_application.h"

namespace nodapex {

void ValidateAddress(Text& address) {
  ReplaceChar(address, '/', ' ');
  ReplaceChar(address, ':', ' ');
  // Only the three words count: no range, no sign, no count of words.
  for (int word = 1; word <= 3; ++word)
    if (!IsNumber(ExtractWords(address, word, 1))) application.addressValid = false;
}

}  // namespace nodapex
