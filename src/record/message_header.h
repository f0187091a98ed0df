// The header of the stored netmail message, one for the run.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace nodapex {

// The fields of the 190-byte stored-message header, in their order in the
// file. Texts are written padded with byte 0 to their room; the words are
// 16-bit, low byte first.
struct MessageHeader {
  Text fromName;  // 36 bytes
  Text toName;    // 36 bytes
  Text subject;   // 72 bytes
  Text dateTime;  // 20 bytes
  std::uint16_t timesRead = 0;
  std::uint16_t destNode = 0;
  std::uint16_t origNode = 0;
  std::uint16_t cost = 0;
  std::uint16_t origNet = 0;
  std::uint16_t destNet = 0;
  std::uint16_t destZone = 0;
  std::uint16_t origZone = 0;
  std::uint16_t destPoint = 0;
  std::uint16_t origPoint = 0;
  std::uint16_t replyTo = 0;
  std::uint16_t attribute = 0;
  std::uint16_t nextReply = 0;
};

// The header of the run and the kludge lines built from it (at most 50 characters).
extern MessageHeader messageHeader;
extern Text kludgeText;

// Zero-fills the header and the kludge text; done once at start.
void ClearMessageHeader();

}  // namespace nodapex
