// The two questions a command line may ask without starting a run.
#pragma once

namespace nodapex {

// Prints the usage text for "--help" or "-h", or the name, version, copyright
// and licence notice for "--version", on standard output: true when `argument`
// was one of these. It touches neither the terminal nor any file; a failed
// write ends the program with the run time's error report.
bool AnswerHelpOrVersion(const char* argument);

// The exit status of a command line the program cannot take (EX_USAGE of
// sysexits.h; 2 already stands for runtime error 2).
constexpr int kUsageError = 64;

// A first argument that begins with "-" and is not one of the questions
// above is a mistyped option, not a run: says so on standard error, with the
// first synopsis line and where to find more, and gives true. "/C" and every
// argument not beginning with "-" start a run, as on DOS: false.
bool RefuseUnknownOption(const char* argument);

}  // namespace nodapex
