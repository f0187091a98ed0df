// Files named by native paths, for what must not pass through a program text
// (at most 255 code page 437 characters): the search path and the program's
// own executable.
#pragma once

#include <string>

#include "platform/paths.h"

namespace nodapex {

// How an environment variable's name is matched: without regard to case, as
// DOS did for "Path", or exactly, as POSIX programs read their own.
enum class NameCase { Any, Exact };

// The value of the environment variable whose name equals `name`, whole;
// empty when there is none.
std::string NativeEnvironment(const std::string& name, NameCase match = NameCase::Any);

// Gives the file at `path` (the file a link leads to, when it is one) the
// contents `bytes`: a copy with its permissions, set-user-ID and set-group-ID
// bits included, and, where allowed, its owner is written beside it and
// renamed over it, so the file is never seen half-written and a running
// program may be the one replaced. A failure is fatal and leaves the file as
// it was.
void ReplaceFileContents(const NativePath& path, const std::string& bytes);

}  // namespace nodapex
