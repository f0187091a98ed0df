// The netmail area of crashmail's configuration.
#pragma once

#include <optional>
#include <string>

namespace nodapex {

// The path of the first *.msg netmail area in the crashmail configuration
// `bytes`: a statement NETMAIL <tag> <aka> MSG <path>, keywords in any case,
// values in double quotes where they hold blanks, ";" starting a comment. A
// JAM area, or one without message base and path (a pass-through), is passed
// over; nothing for a file that is not text (it holds a NUL).
std::optional<std::string> CrashmailNetmailPath(const std::string& bytes);

}  // namespace nodapex
