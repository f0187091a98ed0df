// The number of a stored message from its file name.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace nodapex {

// The part of `fileName` before its first "." read as a number: "0007.msg"
// is 7; an empty part or one that is no number ("README.MSG") is 0, and a
// larger value keeps its low 16 bits.
std::int16_t MessageNumberOf(const Text& fileName);

}  // namespace nodapex
