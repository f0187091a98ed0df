// The applicant's entry as a line in nodelist form.
#pragma once

#include "record/node_application.h"

namespace nodapex {

// ",node,system,location,sysop,phone,speed flags,extra flags" with every blank
// as "_"; the node is currentNode in an update, nodeNumber otherwise, and the
// location is the city without its commas, "_" and the state.
Text BuildNodelistLine(const NodeApplication& a);

}  // namespace nodapex
