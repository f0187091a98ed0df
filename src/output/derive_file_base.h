// The base name of the application file.
#pragma once

#include "text/text.h"

namespace nodapex {

// The sysop's second word, at most 8 characters, "NewUser" when there is none.
Text DeriveFileBase(const Text& sysopName);

}  // namespace nodapex
