// Other programs that the tests start: the words of a command line as exec
// and posix_spawn take them, and a peer program (crashmail, binkd) run to
// its end with its output in a file.
#pragma once

#include <string>
#include <vector>

namespace nodapex::testing {

// Pointers to `words`, then a null pointer: an argument vector, or an
// environment, as exec and posix_spawn take it. `words` must outlive it.
std::vector<char*> NullTerminated(std::vector<std::string>& words);

// Runs `command`, its first word looked for on PATH, with standard input from
// /dev/null and standard output and error into the file `log`, and waits for
// it to end: its exit status, or -1 when it could not be started or a signal
// ended it.
int RunWithOutputTo(std::vector<std::string> command, const std::string& log);

}  // namespace nodapex::testing
