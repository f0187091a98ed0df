// Lines for the user that must outlast the program's screen: written to
// standard output at the end of the program, once the terminal is restored.
#pragma once

#include <string>
#include <vector>

namespace nodapex {

// Adds `line` (without its line end) to what the end of the program writes.
void AddClosingNote(const std::string& line);
// The lines added so far, in their order.
const std::vector<std::string>& ClosingNotes();
// Forgets them (tests start over with none).
void ClearClosingNotes();
// Writes them, each with a line end, and forgets them; EndProgram does this.
// A failed write is fatal only when `mustSucceed` (the program's normal end):
// an end by a signal keeps its exit code.
void WriteClosingNotes(bool mustSucceed);

}  // namespace nodapex
