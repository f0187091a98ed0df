// Names matched against a DOS wildcard pattern.
#pragma once

#include "text/text.h"

namespace nodapex {

// DOS wildcard match without regard to case: "*", "?", and "NAME.*" also
// matching a bare "NAME".
bool WildcardMatch(const Text& pattern, const Text& name);

}  // namespace nodapex
