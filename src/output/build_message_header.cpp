#include "output/build_message_header.h"

#include <cstdlib>

namespace nodapex {

namespace {

// A text field: at most room - 1 bytes, the rest of its room byte 0.
void PutText(std::string& out, const Text& text, std::size_t room) {
  std::size_t n = text.size() < room ? text.size() : room - 1;
  out.append(text.str(), 0, n);
  out.append(room - n, '\0');
}

// A 16-bit word, low byte first whatever the machine's order.
void PutWord(std::string& out, std::uint16_t word) {
  out += static_cast<char>(word & 0xFF);
  out += static_cast<char>(word >> 8);
}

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
