// The netmail area of husky's fidoconfig.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "output/peers/config_reading.h"
#include "platform/paths.h"

namespace nodapex {

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The path of the first *.msg netmail area in the fidoconfig `bytes`, which
// `reading` read from `path`: a statement NetmailArea (or NetArea) <tag> <path> [options],
// keywords in any case, whose options give the message base as "-b msg" or
// give none. Squish, JAM and pass-through areas are passed over.
//
// As husky's tools read it: a comment starts with "#", or with the character
// a commentChar statement sets, at the start of a line or after a blank;
// "include <file>" reads another file (one named relative to the including
// file's directory) through `reading`, at most 8 deep, each file once however
// a path names it; "[NAME]" stands
// for the value an earlier "set NAME=value" gave, else for the environment
// variable NAME. Of the if/ifdef/ifndef/elseif/else/endif blocks, only the
// branches known to be taken count: "ifdef" and "ifndef" are decided by the
// names set and the environment, "if a==b" and "if a!=b" when both sides are
// known. A statement that names an unknown variable, runs a command
// (backquotes) or lies in a branch that cannot be decided is passed over, and
// so is a file that cannot be read. A file that is not text (it holds a NUL)
// or whose blocks do not match gives nothing, and what it set is forgotten.
// The files, their statements and the values set, all together, are read
// within the reading's budget; a reading that goes past it gives nothing.
std::optional<std::string> FidoconfigNetmailPath(ConfigReading& reading, const std::string& bytes,
                                                 const NativePath& path,
                                                 const EnvironmentLookup& environment);

}  // namespace nodapex
