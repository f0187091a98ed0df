// A stored message's header from any fields: the texts cut to their room,
// the words low byte first, and the zone kludges compared with a plain
// writing of them, cut to 50 characters.

#include <cstdio>
#include <string>
#include <utility>

#include "fuzz_input.h"
#include "output/build_message_header.h"

using namespace nodapex;

namespace {

std::uint16_t Word(fuzz::FuzzInput& input) {
  std::uint16_t low = input.Byte();
  return static_cast<std::uint16_t>(low | input.Byte() << 8);
}

Text Field(fuzz::FuzzInput& input) {
  std::size_t n = input.Byte();
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(input.Byte());
  return Text(s);
}

// Zones, nets, nodes and points as unsigned numbers.
std::string PlainKludges(const MessageHeader& h) {
  char line[64];
  std::string k;
  if (h.destZone != 1 || h.origZone != 1) {
    std::snprintf(line, sizeof line, "\001INTL %u:%u/%u.%u %u:%u/%u.%u", h.destZone, h.destNet,
                  h.destNode, h.destPoint, h.origZone, h.origNet, h.origNode, h.origPoint);
    k = line;
  }
  if (h.destZone != 1) {
    std::snprintf(line, sizeof line, "\r\001FMPT .%u\r\001TOPT .%u", h.origPoint, h.destPoint);
    k += line;
  }
  return k.substr(0, 50);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::uint8_t mode = input.Byte();
  MessageHeader h;
  h.fromName = Field(input);
  h.toName = Field(input);
  h.subject = Field(input);
  h.dateTime = Field(input);
  std::uint16_t* words[] = {&h.timesRead, &h.destNode, &h.origNode,  &h.cost,     &h.origNet,
                            &h.destNet,   &h.destZone, &h.origZone,  &h.destPoint, &h.origPoint,
                            &h.replyTo,   &h.attribute, &h.nextReply};
  // Zone 1 is what decides the kludges: often one, or both.
  for (std::uint16_t* word : words) *word = Word(input);
  if (mode & 2) h.destZone = 1;
  if (mode & 4) h.origZone = 1;

  Text kludge = "left from before";
  std::string bytes = BuildMessageHeader(h, kludge);
  FUZZ_CHECK(kludge.str() == PlainKludges(h));
  FUZZ_CHECK(bytes.size() == kMessageHeaderSize + kludge.size());
  FUZZ_CHECK(bytes.substr(kMessageHeaderSize) == kludge.str());
  // Each text: at most its room less one, then byte 0 to the end of its room.
  std::size_t at = 0;
  for (auto [text, room] : {std::pair{&h.fromName, 36u}, std::pair{&h.toName, 36u},
                            std::pair{&h.subject, 72u}, std::pair{&h.dateTime, 20u}}) {
    std::string kept = text->str().substr(0, room - 1);
    FUZZ_CHECK(bytes.substr(at, room) == kept + std::string(room - kept.size(), '\0'));
    at += room;
  }
  for (std::uint16_t* word : words) {
    FUZZ_CHECK(static_cast<std::uint8_t>(bytes[at]) == (*word & 0xFF));
    FUZZ_CHECK(static_cast<std::uint8_t>(bytes[at + 1]) == (*word >> 8));
    at += 2;
  }
  FUZZ_CHECK(at == kMessageHeaderSize);
  return 0;
}
