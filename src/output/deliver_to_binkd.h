// The netmail message put straight into binkd's outbound, as a packet with
// the application file beside it in the NC's flow file, for binkd to send.
#pragma once

#include <optional>
#include <string>

#include "output/peers/binkd.h"
#include "platform/paths.h"
#include "record/message_header.h"
#include "text/text.h"

namespace nodapex {

// binkd's configured outbound, when `dir` (the netmail directory as the
// dialog accepted it) is that outbound by its real path.
std::optional<BinkdOutbound> BinkdOutboundAt(const Text& dir);
// The same, binkd's configuration reached through `access`.
std::optional<BinkdOutbound> BinkdOutboundAt(const Text& dir, const TosserConfigAccess& access);

// Where the message went.
struct BinkdDelivery {
  std::string packetName;  // "0a1b2c3d.pkt"
  std::string directory;   // the NC's zone's outbound, with one "/" at its end
};

// Puts the message (`header`, whose subject names the file as the NC gets
// it, and `text`, its kludges included) for the NC at the header's
// destination into `outbound`: under the NC's busy flag (waited for up to 10
// seconds while binkd has a session with the NC, then the fatal report), a
// packet with a new name, a copy of the application file `appFile` in a
// directory of the outbound's own (never replacing a copy still waiting),
// and both, to be deleted once sent, at the end of the NC's flow file, which
// keeps what it held. Every file and directory made gets the outbound's
// owner and group as far as the system allows. Adds the closing notes that
// tell where the message is, and what binkd's configuration lacks when it
// would not call the NC. A failure is fatal.
BinkdDelivery DeliverToBinkd(const BinkdOutbound& outbound, const MessageHeader& header,
                             const std::string& text, const NativePath& appFile);

}  // namespace nodapex
