// The NC's introduction and information texts.
#pragma once

#include "text/text.h"

namespace nodapex {

// Shows a text file full-screen; a file that cannot be read is not shown.
void ShowTextFile(const Text& fileName, const Text& title);

}  // namespace nodapex
