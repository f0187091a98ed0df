// The first screens of a run.
#pragma once

#include "text/text.h"

namespace nodapex {

// Asks for a new application or an update; sets isUpdate.
void ModeMenu();
// Shows an NC-supplied text file full-screen; a file that cannot be read is not shown.
void ShowTextFile(const Text& fileName, const Text& title);
// The applicant's screens in their order, then the end of the program.
[[noreturn]] void RunApplication();

}  // namespace nodapex
