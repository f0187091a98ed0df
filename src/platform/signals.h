// The stop signals: hang-up, interrupt and terminate.
#pragma once

namespace nodapex {

// Hang-up, interrupt and terminate restore the terminal, remove unfinished
// output files and end the program with 128 + the signal number. They, and
// the window size signal, are unblocked if the program was started with them
// blocked.
void InstallSignalHandlers();
// Ends the program as a stop signal that has come asks; returns at once when
// none has. Long work (reading a large file, scanning a directory) calls it
// between blocks.
void CheckForSignal();

}  // namespace nodapex
