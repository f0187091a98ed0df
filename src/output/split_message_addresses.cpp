#include "output/split_message_addresses.h"

namespace nodapex {

MessageAddresses SplitMessageAddresses(const Text& ncAddress, const Text& nodeNumber) {
  auto word = [](const Text& address, int n) { return TextToInt(ExtractWords(address, n, 1)); };
  MessageAddresses m;
  m.ncZone = word(ncAddress, 1);
  m.ncNet = word(ncAddress, 2);
  m.ncNode = word(ncAddress, 3);
  m.ownZone = word(nodeNumber, 1);
  m.ownNet = word(nodeNumber, 2);
  m.ownNode = word(nodeNumber, 3);
  return m;
}

}  // namespace nodapex
