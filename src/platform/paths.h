// Native paths the user or another program will use as they stand.
#pragma once

#include <string>

#include "text/text.h"

namespace nodapex {

// The absolute native path of `name` (relative to the current directory,
// matched without regard to case), spelled as the file system holds it.
std::string AbsolutePath(const Text& name);

// `path` with a leading "~" or "~/" standing for the home directory ($HOME),
// as a shell reads it; unchanged when it has no such start or HOME is unset.
Text ExpandHome(const Text& path);

}  // namespace nodapex
