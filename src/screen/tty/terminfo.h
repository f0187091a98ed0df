// The terminal description, read through ncurses' terminfo library alone:
// the one place that includes <term.h>, whose macros take many short names.
#pragma once

#include <string>
#include <vector>

namespace nodapex {

// Reads the description of `name` ($TERM when null) for the terminal on `fd`;
// false when there is none. It stays loaded for the calls below.
bool LoadTerminalDescription(int fd, const char* name = nullptr);

// The files libtinfo looks in for the description of `name`, in its order:
// under $TERMINFO, ~/.terminfo, each of $TERMINFO_DIRS (an empty entry
// standing for the system's places) and the system's places, each as
// "DIR/x/NAME" and "DIR/78/NAME". The variables are passed in, null where
// unset. None for a name that no place could hold (empty, with a "/", or
// beginning with ".").
std::vector<std::string> DescriptionFiles(const std::string& name, const char* terminfo,
                                          const char* home, const char* terminfoDirs);

// A string capability as the description holds it, '%' parameters and
// padding included; empty when the terminal has none.
std::string StringCapability(const char* name);
// A numeric capability; -1 when absent.
int NumberCapability(const char* name);
bool FlagCapability(const char* name);

// A parameterised capability with its parameters put in, without the padding
// ("$<5>") that only a delay loop understands.
std::string Expand(const std::string& capability, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0,
                   int p5 = 0, int p6 = 0, int p7 = 0, int p8 = 0, int p9 = 0);

// A capability's bytes without their padding.
std::string Unpadded(const std::string& capability);

}  // namespace nodapex
