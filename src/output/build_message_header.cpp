#include "output/build_message_header.h"

#include <cstdlib>

#include "output/message_fields.h"

namespace nodapex {

namespace {

// Zone, net and node as unsigned 16-bit numbers, and the point after a ".".
Text Address4D(std::uint16_t zone, std::uint16_t net, std::uint16_t node, std::uint16_t point) {
  return IntToText(zone) + ":" + IntToText(net) + "/" + IntToText(node) + "." + IntToText(point);
}

Text KludgeText(const MessageHeader& h) {
  std::string k;
  if (h.destZone != 1 || h.origZone != 1)
    k = "\x01INTL " + Address4D(h.destZone, h.destNet, h.destNode, h.destPoint).str() + " " +
        Address4D(h.origZone, h.origNet, h.origNode, h.origPoint).str();
  if (h.destZone != 1)
    k += "\r\x01" "FMPT ." + IntToText(h.origPoint).str() + "\r\x01" "TOPT ." +
         IntToText(h.destPoint).str();
  return Text(k.substr(0, kKludgeTextLength));
}

}  // namespace

std::string BuildMessageHeader(const MessageHeader& h, Text& kludge) {
  kludge = KludgeText(h);
  std::string out;
  out.reserve(kMessageHeaderSize + kludge.size());
  PutText(out, h.fromName, 36);
  PutText(out, h.toName, 36);
  PutText(out, h.subject, 72);
  PutText(out, h.dateTime, 20);
  for (std::uint16_t word : {h.timesRead, h.destNode, h.origNode, h.cost, h.origNet, h.destNet,
                             h.destZone, h.origZone, h.destPoint, h.origPoint, h.replyTo,
                             h.attribute, h.nextReply})
    PutWord(out, word);
  // Every reader of the file counts on these offsets: a field added or
  // resized above is a broken message, not a longer one.
  if (out.size() != kMessageHeaderSize) std::abort();
  out += kludge.str();
  return out;
}

}  // namespace nodapex
