// The terminal the program runs on: the 80 x 25 grid shown through ncursesw,
// the bytes typed decoded to PC key codes and mouse events by the key parser.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "screen/key_parser.h"
#include "screen/terminal.h"

namespace nodapex {

// Ends the program with exit code 1 and one line on standard error, before
// anything is written, when standard input or output is not a terminal:
// "nodapex: needs a terminal: standard input is not one".
void RequireTerminal();

class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Ends the program
  // with a message on standard error, before anything is written, when the
  // terminal type is unknown or cannot place the cursor.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Show(const Grid& grid) override;
  // Waits on the keyboard and on the signals, never waking while idle. The
  // end of input (the terminal went away) ends the program as a hang-up.
  InputEvent Poll(int timeoutMs) override;
  long long NowMs() override;
  void Sleep(int ms) override;
  void FlushInput() override;
  void Bell() override;
  bool Monochrome() const override { return palette_ == Palette::Mono; }
  // Clears the screen, gives back the cursor and the user's screen; a second
  // call does nothing, and the terminal shows nothing more afterwards.
  void Restore() override;
  int FirstShownRow() const override { return short_ ? 2 : 1; }

  // Job control and window size changes, from CheckForSignal.
  void Suspend();
  void Resume();
  void FollowSize();

 private:
  enum class Palette : std::uint8_t { Sixteen, Eight, Mono };
  struct Look {
    unsigned attrs = 0;  // curses attributes without the colour pair
    short pair = 0;
    bool known = false;
  };

  void CheckSize();
  void Redraw();
  void DrawCell(int col, int row, const Cell& cell);
  void PlaceCursor();
  void ShowSizeNotice();
  const Look& LookOf(std::uint8_t attr);
  short PairFor(int fg, int bg);
  void AddKeysOfTerminal();
  void KeepEmergencyRestore();
  // Turns what the parser made into an event for the program; false when it
  // makes none.
  bool Accept(const ParsedInput& in, InputEvent& ev);

  Palette palette_ = Palette::Sixteen;
  bool wide_ = true;          // the locale is UTF-8: glyphs go out as Unicode
  bool restored_ = false;
  bool tooSmall_ = false;
  bool short_ = false;        // 24 rows: the grid's first row is not shown
  bool fullRedraw_ = true;
  int left_ = 0, top_ = 0;    // where column 1, row 1 of the grid sits
  int startCursor_ = 1;       // visibility at start, as curs_set reports it
  int shownCursor_ = -1;      // what curs_set was last given
  Grid wanted_;               // the grid last handed to Show
  Grid shown_;                // what the curses screen holds of it
  std::array<Look, 256> looks_{};
  std::array<std::array<short, 16>, 16> pairs_{};  // by curses colours; 0 = none yet
  int nextPair_ = 1;
  KeyParser parser_;
  std::deque<ParsedInput> typed_;  // decoded, not yet delivered
  long long lastFeedMs_ = 0;
  struct termios shellModes_ {};
  bool haveShellModes_ = false;
};

// Opens the curses terminal and installs it as the one that FatalIoError and
// the signals restore:
//   auto term = OpenCursesTerminal(); SetTerminal(term.get()); ... RestoreVideoMode();
std::unique_ptr<Terminal> OpenCursesTerminal();

}  // namespace nodapex
