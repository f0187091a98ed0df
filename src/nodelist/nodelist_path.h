// Where on disk a nodelist name the user typed points.
#pragma once

#include "text/text.h"

namespace nodapex {

// The name to search and open for `typed`: a leading "~/" stands for the
// home directory, as in a shell. The screens keep the text as typed.
Text NodelistPath(const Text& typed);

}  // namespace nodapex
