// Storing the settings in the executable.
#pragma once

#include <string>

namespace nodapex {

// Writes the settings now in memory into the executable "nodapex", found in
// the current directory or else along the search path: the first file of that
// name (in any case) that holds this program's settings block where the
// running program has it and whose real path lies in no directory of the
// system's programs. Gives the name found. Ends the program with error 2 when
// there is none (saying so when the system's copy was passed over), and with
// the error report when the file cannot be replaced.
std::string WriteSettings();

}  // namespace nodapex
