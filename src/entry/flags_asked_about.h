// The nodelist flags the lists and questions decide.
#pragma once

#include <vector>

#include "text/text.h"

namespace nodapex {

// Every flag that an entry of the modem or mailer list or an answer to the
// CM or MO question can give, each once: the modems' flags after their
// speed, the mailers' file request flags, CM and MO. An update takes these
// from the answers alone, whatever its entry listed.
std::vector<Text> FlagsAskedAbout();

}  // namespace nodapex
