// The check of a typed node address.
#pragma once

#include "text/text.h"

namespace nodapex {

// Turns every "/" and ":" of `address` into a blank and clears
// application.addressValid unless words 1, 2 and 3 are numbers. It never sets
// the flag: callers set it just before.
void ValidateAddress(Text& address);

}  // namespace nodapex
