// What the screen toolkit needs of a terminal: show the grid, deliver input.
#pragma once

#include <cstdint>

#include "screen/grid.h"
#include "screen/keys.h"

namespace nodapex {

struct MouseEvent {
  enum Button : std::uint8_t { Left, Right, Middle, WheelUp, WheelDown };
  Button button = Left;
  int col = 0, row = 0;  // screen position, from 1
};

struct InputEvent {
  enum Kind : std::uint8_t { None, KeyPress, Mouse };
  Kind kind = None;
  KeyCode key = Key::None;
  MouseEvent mouse;

  static InputEvent Of(KeyCode k) { return InputEvent{KeyPress, k, {}}; }
  static InputEvent Of(MouseEvent m) { return InputEvent{Mouse, Key::None, m}; }
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Makes the terminal show the grid and its cursor.
  virtual void Show(const Grid& grid) = 0;
  // The next key or mouse event; with a timeout (ms, not negative) None when
  // it passed without input; a negative timeout waits as long as it takes.
  virtual InputEvent Poll(int timeoutMs) = 0;
  // Milliseconds on the terminal's clock (the tests' clock is virtual).
  virtual long long NowMs() = 0;
  // A pause that no key shortens.
  virtual void Sleep(int ms) = 0;
  // Drops keys typed ahead.
  virtual void FlushInput() = 0;
  virtual void Bell() = 0;
  // True when the display has no colours: menus and lists then use their
  // monochrome default colours.
  virtual bool Monochrome() const = 0;
  // Clears the screen and gives the terminal back as it was at start.
  virtual void Restore() = 0;
  // The first row of the grid the terminal shows: 2 on a terminal of 24 rows,
  // which has no room for the title frame's top edge.
  virtual int FirstShownRow() const { return 1; }
};

// The terminal the toolkit uses; none means a terminal that shows nothing and
// has no input (reading from it ends the program).
void SetTerminal(Terminal* terminal);
Terminal& CurrentTerminal();
bool HaveTerminal();

}  // namespace nodapex
