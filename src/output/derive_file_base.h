// The base name of the application file.
#pragma once

#include "text/text.h"

namespace nodapex {

// The sysop's second word, at most 8 characters, "NewUser" when there is none;
// "/" and NUL become "_", and so does a "." in first place.
Text DeriveFileBase(const Text& sysopName);

}  // namespace nodapex
