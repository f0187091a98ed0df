// The two questions a command line may ask without starting a run.
#pragma once

namespace nodapex {

// Prints the usage text for "--help" or "-h", or the name, version, copyright
// and licence notice for "--version", on standard output: true when `argument`
// was one of these. It touches neither the terminal nor any file; a failed
// write ends the program with the run time's error report.
bool AnswerHelpOrVersion(const char* argument);

}  // namespace nodapex
