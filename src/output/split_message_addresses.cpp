/*
 * Runs both addresses through SplitAddress and keeps just the numbers; the argument order matters,
 * since swapping them would exchange destination and origin.
 */
#include "output/split_message_addresses.h"

#include "record/validate_address.h"

namespace nodapex {

MessageAddresses SplitMessageAddresses(const Text& ncAddress, const Text& nodeNumber) {
  AddressParts nc = SplitAddress(ncAddress), own = SplitAddress(nodeNumber);
  MessageAddresses m;
  m.ncZone = nc.zoneNumber;
  m.ncNet = nc.netNumber;
  m.ncNode = nc.nodeNumber;
  m.ownZone = own.zoneNumber;
  m.ownNet = own.netNumber;
  m.ownNode = own.nodeNumber;
  return m;
}

}  // namespace nodapex
