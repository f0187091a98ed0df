// The flags of the nodelist line: what the answers give, and what an update
// keeps of the entry as listed.
#pragma once

#include <vector>

#include "text/text.h"

namespace nodapex {

// The flags of a comma-separated list in their order, each without blanks at
// its ends (a flag holds none); empty ones are left out.
std::vector<Text> SplitFlags(const Text& flags);

// Whether two flags are one: the nodelist's flags are told apart without
// regard to letter case, as lists of every age write V32B for V32b.
bool SameFlag(const Text& a, const Text& b);

// The flags of `entryFlags` (an entry's, comma-separated) that none of
// `asked` is, in the entry's order and comma-separated: what an update keeps
// beside the flags the answers give. The user flags, from the first flag
// beginning with "U" (either case) on, stay last, where the entry has them;
// a bare "U" whose user flags were all among `asked` goes with them.
Text KeptFlags(const Text& entryFlags, const std::vector<Text>& asked);

}  // namespace nodapex
