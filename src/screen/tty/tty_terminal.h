// The terminal the program runs on: the 80 x 25 grid written to it through
// the strings of its terminfo description (ncurses' libtinfo), the bytes typed
// decoded to PC key codes and mouse events by the key parser.
#pragma once

#include <termios.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "screen/tty/cell_looks.h"
#include "screen/tty/painter.h"
#include "screen/key_parser.h"
#include "screen/terminal.h"

namespace nodapex {

// Ends the program with exit code 1 and one line on standard error, before
// anything is written, when standard input or output is not a terminal:
// "nodapex: needs a terminal: standard input is not one".
void RequireTerminal();

class TtyTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Ends the program
  // with a message on standard error, before anything is written, when the
  // terminal type is unknown or cannot place the cursor.
  TtyTerminal();
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  void Show(const Grid& grid) override;
  // Waits on the keyboard and on the signals, never waking while idle. The
  // end of input (the terminal went away) ends the program as a hang-up.
  InputEvent Poll(int timeoutMs) override;
  long long NowMs() override;
  void Sleep(int ms) override;
  void FlushInput() override;
  void Bell() override;
  bool Monochrome() const override { return looks_->palette() == CellLooks::Palette::Mono; }
  // Clears the screen, gives back the cursor and the user's screen; a second
  // call does nothing, and the terminal shows nothing more afterwards.
  void Restore() override;
  int FirstShownRow() const override { return short_ ? 2 : 1; }

  // Job control and window size changes, from CheckForSignal.
  void Suspend();
  void Resume();
  void FollowSize();

 private:
  void ReadSize();
  void CheckSize();
  void Redraw();
  TermScreen SizeNotice() const;
  void AddKeysOfTerminal();
  void KeepEmergencyRestore();
  // Queues bytes for the terminal; Flush writes them all.
  void Send(const std::string& bytes) { pending_ += bytes; }
  void Flush();
  // Gives the terminal back to the shell: writes `bytes` (which put back its
  // screen and cursor), then sets the shell's modes.
  void LeaveProgramMode(const std::string& bytes);
  // Turns what the parser made into an event for the program; false when it
  // makes none.
  bool Accept(const TypedInput& in, InputEvent& ev);

  bool wide_ = true;          // the locale is UTF-8: glyphs go out as Unicode
  bool restored_ = false;
  bool suspended_ = false;    // stopped by Ctrl-Z, the terminal given back
  bool tooSmall_ = false;
  bool short_ = false;        // 24 rows: the grid's first row is not shown
  int cols_ = 80, rows_ = 25; // the terminal's size
  int left_ = 0, top_ = 0;    // where column 1, row 1 of the grid sits, from 0
  Grid wanted_;               // the grid last handed to Show
  std::optional<CellLooks> looks_;
  std::optional<Painter> painter_;
  std::string pending_;       // bytes not yet written
  std::string enter_;         // takes the terminal: its screen, keypad, mouse
  std::string sgr0_, cnorm_, mouseOff_, rmkx_, rmcup_, clear_, bell_;
  KeyParser parser_;
  std::deque<TypedInput> typed_;  // decoded, not yet delivered
  long long lastFeedMs_ = 0;
  struct termios shellModes_ {};
  struct termios programModes_ {};
  bool haveShellModes_ = false;
};

// Opens the terminal on standard input and output and installs it as the one
// that FatalIoError and the signals restore:
//   auto term = OpenTerminal(); SetTerminal(term.get()); ... RestoreVideoMode();
std::unique_ptr<Terminal> OpenTerminal();

}  // namespace nodapex
