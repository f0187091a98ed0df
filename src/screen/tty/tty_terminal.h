// The terminal the program runs on: the 80 x 25 grid written to it through
// the strings of its terminfo description (ncurses' libtinfo), the bytes typed
// decoded to PC key codes and mouse events by the key parser.
#pragma once

#include <memory>

#include "screen/terminal.h"

namespace nodapex {

// Ends the program with exit code 1 and one line on standard error, before
// anything is written, when standard input or output is not a terminal:
// "nodapex: needs a terminal: standard input is not one".
void RequireTerminal();

// Loads the terminal's description and checks that the grid can be shown
// through it, without taking the terminal, so that nothing is written to it
// or made anywhere before an unusable one is refused. Ends the program with
// exit code 1 and one line on standard error, saying why:
//   nodapex: cannot use the terminal "dumb"
//     (a type without a description, a generic or hard-copy one, or one
//     that cannot place the cursor)
//   nodapex: cannot open the terminal description: Too many open files
//   nodapex: cannot open the terminal description: /usr/share/terminfo/x/xterm: Permission denied
// OpenTerminal takes the description loaded here, or loads it itself.
void RequireTerminalDescription();

// Takes over the terminal on standard input and output and installs it as
// the one that FatalIoError and the signals restore:
//   auto term = OpenTerminal(); SetTerminal(term.get()); ... RestoreVideoMode();
// Ends the program with a message on standard error, before anything is
// written, when the terminal's description cannot be used (as
// RequireTerminalDescription), or when the terminal's modes cannot be read
// or set.
//
// The terminal waits on the keyboard and on the signals, never waking while
// idle. The end of input, or a write the terminal refuses, ends the program
// as a hang-up: the terminal went away. Restore clears the screen and gives
// back the cursor, the user's screen and the shell's modes; a second call
// does nothing, and the terminal shows nothing more afterwards.
std::unique_ptr<Terminal> OpenTerminal();

}  // namespace nodapex
