// The numbering of stored messages in a netmail directory.
#pragma once

#include "platform/paths.h"
#include "text/text.h"

namespace nodapex {

// The greatest MessageNumberOf over the ordinary files matching "*.MSG" (in
// any case) in `directory`, but at least 1; a directory that cannot be read
// counts as one without messages.
int HighestMessageNumber(const Text& directory);
// As above, for a directory already found on disk.
int HighestMessageNumber(const NativePath& directory);

}  // namespace nodapex
