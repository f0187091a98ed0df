/*
 * Holds the run's message header and kludge text, reset together.
 */
#include "record/message_header.h"

namespace nodapex {

MessageHeader messageHeader;
Text kludgeText;

void ClearMessageHeader() {
  messageHeader = MessageHeader{};
  kludgeText = Text();
}

}  // namespace nodapex
