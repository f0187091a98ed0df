// Shows what the screen toolkit puts on a real terminal: the sixteen colours,
// code page 437 glyphs, a box with its shadow, the cursor, and the code of
// each key and mouse button read. "q" ends it.
//
// Row 2: the digits 0-F, each in its own colour on black. Row 3: a blank on
// each of the sixteen backgrounds, from column 2. The box: columns 20-60,
// rows 6-14, 14 on 1. The cursor waits at column 40 of row 13.

#include <cstdio>

#include "platform/signals.h"
#include "screen/tty/tty_terminal.h"
#include "screen/screen.h"
#include "text/text.h"

using namespace nodapex;

namespace {

Text Hex4(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", value & 0xFFFF);
  return Text(buf);
}

void DrawDemo() {
  FillArea(1, 1, 80, 24, 7, 0, '\xB1');  // ▒
  for (int c = 0; c < 16; ++c) {
    WriteAt(2 + c, 2, c, 0, Text(1, "0123456789ABCDEF"[c]));
    WriteAt(2 + c, 3, 15, c, " ");
  }
  DrawBox(20, 6, 60, 14, 14, 1, kFrameShadow);
  WriteAt(22, 7, 11, 1, "Nodapex");
  WriteAt(22, 9, 15, 4, " \xF0 \xFB \xFE \xFA ");  // ≡ √ ■ ·
  WriteAt(22, 11, 15, 1, "Press keys; q ends.");
  ClearArea(1, 25, 80, 25, 0, 7);
  WriteAt(1, 25, 0, 7, " Toolkit demo");
  WriteAt(69, 25, 0, 7, "bottom right");
  GotoXY(40, 13);
  ShowCursor();
}

}  // namespace

int main() {
  auto term = OpenTerminal();
  SetTerminal(term.get());
  InstallSignalHandlers();
  DrawDemo();
  int count = 0;
  while (true) {
    InputEvent ev = ReadInput();
    if (ev.kind == InputEvent::Mouse) {
      WriteAt(22, 12, 15, 1,
              PadRight("MOUSE " + IntToText(ev.mouse.button) + " " + IntToText(ev.mouse.col) + " " +
                           IntToText(ev.mouse.row),
                       30, ' '));
      continue;
    }
    if (ev.kind != InputEvent::KeyPress) continue;
    if (ev.key == 'q') break;
    ++count;
    WriteAt(22, 11, 15, 1, PadRight("KEY " + IntToText(count) + " " + Hex4(ev.key), 30, ' '));
  }
  RestoreVideoMode();
  return 0;
}
