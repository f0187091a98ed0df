// The stored netmail message to the NC, with the application file attached.
#pragma once

namespace nodapex {

// Writes the next free numbered message N.msg into netmailDir, from the
// applicant (nodeNumber) to the NC (ncAddress), with the application file
// attached, and shows the closing screen. No message is written when the
// attach path would not reach the NC or no number is free; the closing box
// then says why. When netmailDir is binkd's configured outbound, the same
// message goes there as a packet, for binkd to send with the application
// file, and no N.msg is written.
void WriteNetmailMessage();

}  // namespace nodapex
