/*
 * Turns the separators into blanks in a copy, then tests and converts its first three words.
 * ValidateAddress blanks the caller's text too, even when the address is invalid.
 */
#include "record/validate_address.h"

#include "record/node_application.h"

namespace nodapex {

AddressParts SplitAddress(const Text& address) {
  Text words = address;
  ReplaceChar(words, '/', ' ');
  ReplaceChar(words, ':', ' ');
  AddressParts p;
  // "1:482/3" is "1 482 3" by now.
  p.zone = ExtractWords(words, 1, 1);
  p.net = ExtractWords(words, 2, 1);
  p.node = ExtractWords(words, 3, 1);
  p.valid = IsNumber(p.zone) && IsNumber(p.net) && IsNumber(p.node);
  p.zoneNumber = TextToInt(p.zone);
  p.netNumber = TextToInt(p.net);
  p.nodeNumber = TextToInt(p.node);
  return p;
}

void ValidateAddress(Text& address) {
  if (!SplitAddress(address).valid) application.addressValid = false;
  ReplaceChar(address, '/', ' ');
  ReplaceChar(address, ':', ' ');
}

}  // namespace nodapex
