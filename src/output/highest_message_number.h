// The numbering of stored messages in a netmail directory.
#pragma once

#include "text/text.h"

namespace nodapex {

// The greatest MessageNumberOf over the ordinary files matching "*.MSG" (in
// any case) in `directory`, but at least 1; a directory that cannot be read
// counts as one without messages.
int HighestMessageNumber(const Text& directory);

}  // namespace nodapex
