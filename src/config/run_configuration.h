// The configuration mode ("/C"): the NC's settings, stored in the executable.
#pragma once

namespace nodapex {

// Asks for the four settings and writes them into the executable; always ends
// the program.
[[noreturn]] void RunConfiguration();

}  // namespace nodapex
