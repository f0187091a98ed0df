// The applicant's entry as a line in nodelist form.
#pragma once

#include "record/node_application.h"

namespace nodapex {

// ",node,system,location,sysop,phone,speed flags,extra flags,kept flags" with
// every blank as "_", cut at 255 characters; the node is currentNode in an
// update, nodeNumber otherwise, and the location is the city without its
// commas, "_" and the state. The flags an update keeps of its entry follow
// those the answers give, so its user flags stay last.
Text BuildNodelistLine(const NodeApplication& a);

}  // namespace nodapex
