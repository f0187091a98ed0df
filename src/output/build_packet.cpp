#include "output/build_packet.h"

#include <cstdlib>

#include "output/message_fields.h"
#include "record/version.h"

namespace nodapex {

namespace {

// The program has no product code of its own: FTSC's code for such a
// program is 0xFE.
constexpr std::uint16_t kProductCode = 0x00FE;
constexpr std::uint16_t kPacketType = 2;
constexpr std::uint16_t kPackedMessageType = 2;
// The capability word of a type 2+ packet, and its byte-swapped copy.
constexpr std::uint16_t kCapabilities = 0x0001;

void PutByte(std::string& out, unsigned byte) { out += static_cast<char>(byte & 0xFF); }

std::string PacketHeader(const MessageHeader& h, const DateTime& made) {
  std::string out;
  for (int word : {int(h.origNode), int(h.destNode), made.year, made.month - 1, made.day,
                   made.hour, made.minute, made.second, 0 /* baud */, int(kPacketType),
                   int(h.origNet), int(h.destNet)})
    PutWord(out, static_cast<std::uint16_t>(word));
  PutByte(out, kProductCode & 0xFF);
  PutByte(out, NODAPEX_VERSION_MAJOR);
  out.append(8, '\0');  // no password
  PutWord(out, h.origZone);
  PutWord(out, h.destZone);
  PutWord(out, 0);  // AuxNet: the origin is no point
  PutWord(out, static_cast<std::uint16_t>(kCapabilities << 8 | kCapabilities >> 8));
  PutByte(out, kProductCode >> 8);
  PutByte(out, NODAPEX_VERSION_MINOR);
  PutWord(out, kCapabilities);
  for (std::uint16_t word : {h.origZone, h.destZone, h.origPoint, h.destPoint}) PutWord(out, word);
  out.append(4, '\0');  // product data
  // Tossers read the fields at these offsets.
  if (out.size() != kPacketHeaderSize) std::abort();
  return out;
}

}  // namespace

std::string BuildPacket(const MessageHeader& h, std::string_view text, const DateTime& made) {
  std::string out = PacketHeader(h, made);
  for (std::uint16_t word : {kPackedMessageType, h.origNode, h.destNode, h.origNet, h.destNet,
                             h.attribute, h.cost})
    PutWord(out, word);
  // The date field is the stored message's: 19 characters and byte 0.
  PutText(out, h.dateTime, 20);
  PutEndedText(out, h.toName, 36);
  PutEndedText(out, h.fromName, 36);
  PutEndedText(out, h.subject, 72);
  out += text;
  out += '\0';
  out.append(2, '\0');
  return out;
}

}  // namespace nodapex
