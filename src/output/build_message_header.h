// The bytes of a stored message's header and its zone kludges.
#pragma once

#include <cstddef>
#include <string>

#include "record/message_header.h"
#include "text/text.h"

namespace nodapex {

constexpr std::size_t kMessageHeaderSize = 190;
constexpr std::size_t kKludgeTextLength = 50;

// Sets `kludge` to the zone kludge lines of `header` (INTL when either zone is
// not 1; FMPT and TOPT as well when the destination's is not 1; lines
// separated by CR, the whole cut to 50 characters) and returns the 190 header
// bytes, field by field with the words low byte first, followed by `kludge`.
std::string BuildMessageHeader(const MessageHeader& header, Text& kludge);

}  // namespace nodapex
