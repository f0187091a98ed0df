// The text of the netmail message to the NC, after its header and kludges.
#pragma once

#include <string>

#include "record/node_application.h"
#include "record/settings_block.h"

namespace nodapex {

// The line end after the kludges, the PID line, the subject line, the
// letter, the nodelist line `a.nodelistLine`, the signature and the tear
// line, every line ended by CR LF, two empty lines at the end.
std::string MessageText(const NodeApplication& a, const SettingsBlock& s);

}  // namespace nodapex
