// How every screen refuses an entry the user can correct.
#pragma once

#include "text/text.h"

namespace nodapex {

// The error tone, `message` in red on light grey at (col, row), centred on
// the row when col is 0, then a pause of two seconds that a key ends.
void RejectEntry(int col, int row, const Text& message);

}  // namespace nodapex
