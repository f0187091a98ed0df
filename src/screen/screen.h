// The text-screen toolkit: output into the grid, boxes, save slots, the one key reader.
#pragma once

#include "screen/grid.h"
#include "screen/keys.h"
#include "screen/terminal.h"
#include "text/text.h"

namespace nodapex {

// The screen every operation writes into.
Grid& TheScreen();

// Writes `text` at (col, row), cut at column 80.
void WriteAt(int col, int row, int fg, int bg, const Text& text);
// Writes `text` from column 40 - length div 2.
void WriteCentred(int row, int fg, int bg, const Text& text);
void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, char ch);
void ClearArea(int x1, int y1, int x2, int y2, int fg, int bg);
// Changes the colours of a rectangle; the characters stay.
void ColourArea(int x1, int y1, int x2, int y2, int fg, int bg);

// Frame styles: 1 single lines; 4 double top and bottom, single sides; 5 the
// menu frame ("▀" bar on top, single sides and bottom, shadow); 6 single lines
// with a shadow. 0 draws no frame.
enum : int { kFrameNone = 0, kFrameSingle = 1, kFrameDouble = 2, kFrameDoubleTop = 4,
             kFrameMenu = 5, kFrameShadow = 6 };
// Draws a box filled with blanks; what it covers (shadow and cursor included)
// is kept for RemoveBox.
void DrawBox(int x1, int y1, int x2, int y2, int fg, int bg, int style);
// Draws only the frame and blank inside, keeping nothing (prompts).
void DrawFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style);
// Draws the horizontal rule of a frame across row `row` (menus: under the headings).
void DrawRule(int x1, int x2, int row, int fg, int bg, int style);
// Takes down the last box drawn; what it covered returns, cursor too.
void RemoveBox();
int OpenBoxes();
// The corners of the last box drawn, as given to DrawBox; all 0 when none is open.
struct BoxRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend bool operator==(const BoxRect&, const BoxRect&) = default;
};
BoxRect TopBox();

void GotoXY(int col, int row);
void HideCursor();
void ShowCursor();  // visible, underline
void SetCursorShape(CursorShape shape);

// Ten whole-screen save slots, 1 to 10, each with the cursor.
void SaveScreen(int slot);
void RestoreScreen(int slot);
void DisposeScreen(int slot);
bool SlotInUse(int slot);

// The start-up video mode and cursor come back; the screen is cleared.
void RestoreVideoMode();
void Beep();
// Waits ms div 100 - 1 steps of 100 ms, or until a key, which is read (through
// the key hook) and dropped.
void WaitForKey(int ms);
// A pause that a key does not shorten.
void Delay(int ms);
void FlushKeys();

using KeyHookProc = void (*)(KeyCode& key);
void SetKeyHook(KeyHookProc hook);

// The one reader: the next key or mouse event; keys go to the hook first.
InputEvent ReadInput();
// As ReadInput, with a timeout in ms; None when it passed.
InputEvent ReadInput(int timeoutMs);
// The next key through the hook; mouse events are skipped.
KeyCode ReadKey();
// Reads past the hook (the text viewer).
InputEvent ReadInputRaw(int timeoutMs = -1);

// True when the display is monochrome (the menus' and lists' default colours).
bool IsMonochrome();
// The first row of the screen the terminal shows (1, or 2 on 24 rows).
int FirstShownRow();

// Makes the terminal show the grid now.
void UpdateScreen();

// Back to the start-up state: empty grid, no boxes, slots or hook (tests).
void ResetScreenState();

}  // namespace nodapex
