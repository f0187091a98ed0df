// The bytes of a FidoNet packet holding one netmail message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "record/message_header.h"

namespace nodapex {

constexpr std::size_t kPacketHeaderSize = 58;

// A type 2+ packet (the FTS-0001 header with the FSC-0048 fields), made at
// `made`, without a password, from the origin of `header` to its
// destination (zones, nets and nodes; points 0), holding the one message of
// `header` and `text` packed as FTS-0001 packs it: its attribute, nets,
// nodes and cost, the date field, then the names and the subject, each cut
// to its room and ended by byte 0, and the text ended by byte 0. Two bytes
// 0 end the packet. Words are written low byte first.
std::string BuildPacket(const MessageHeader& header, std::string_view text, const DateTime& made);

}  // namespace nodapex
