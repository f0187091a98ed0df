// The terminal the program runs on: the 80 x 25 grid shown through ncursesw,
// keys and the mouse decoded to PC key codes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screen/terminal.h"

namespace nodapex {

class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Ends the program
  // with a message on standard error when the terminal cannot be used.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Show(const Grid& grid) override;
  InputEvent Poll(int timeoutMs) override;
  long long NowMs() override;
  void Sleep(int ms) override;
  void FlushInput() override;
  void Bell() override;
  bool Monochrome() const override { return palette_ == Palette::Mono; }
  // Clears the screen, gives back the cursor and the user's screen; a second
  // call does nothing, and the terminal shows nothing more afterwards.
  void Restore() override;

 private:
  enum class Palette : std::uint8_t { Sixteen, Eight, Mono };
  struct Look {
    unsigned attrs = 0;  // curses attributes without the colour pair
    short pair = 0;
    bool known = false;
  };

  void CheckSize();
  void FollowSize();
  void Redraw();
  void DrawCell(int col, int row, const Cell& cell);
  void PlaceCursor();
  void ShowSizeNotice();
  const Look& LookOf(std::uint8_t attr);
  short PairFor(int fg, int bg);
  // Decodes what get_wch gave; false when it makes no key for the program.
  bool Decode(int status, unsigned wch, InputEvent& ev);
  bool DecodeMouse(InputEvent& ev);
  KeyCode AfterEscape();

  Palette palette_ = Palette::Sixteen;
  bool wide_ = true;          // the locale is UTF-8: glyphs go out as Unicode
  bool restored_ = false;
  bool tooSmall_ = false;
  bool fullRedraw_ = true;
  int left_ = 0, top_ = 0;    // where column 1, row 1 of the grid sits
  int startCursor_ = 1;       // visibility at start, as curs_set reports it
  int shownCursor_ = -1;      // what curs_set was last given
  Grid wanted_;               // the grid last handed to Show
  Grid shown_;                // what the curses screen holds of it
  std::array<Look, 256> looks_{};
  std::array<std::array<short, 16>, 16> pairs_{};  // by curses colours; 0 = none yet
  int nextPair_ = 1;
  int ctrlHome_ = 0, ctrlEnd_ = 0, ctrlPgUp_ = 0, ctrlPgDn_ = 0;  // curses key codes, 0 = none
};

// Opens the curses terminal and installs it as the one that FatalIoError and
// the signal handlers restore:
//   auto term = OpenCursesTerminal(); SetTerminal(term.get()); ... RestoreVideoMode();
std::unique_ptr<Terminal> OpenCursesTerminal();

}  // namespace nodapex
