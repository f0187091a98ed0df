#include "screen/screen.h"

#include <cstdlib>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/signals.h"

namespace nodapex {

namespace {

// A terminal that shows nothing; reading from it ends the program.
class NullTerminal : public Terminal {
 public:
  void Show(const Grid&) override {}
  // A timed poll moves the clock on by its whole timeout, so loops that wait for a deadline still
  // finish. An untimed one could never be answered, hence the exit.
  InputEvent Poll(int timeoutMs) override {
    if (timeoutMs >= 0) {
      now_ += timeoutMs;
      return {};
    }
    std::fputs("nodapex: no terminal to read keys from\n", stderr);
    std::exit(1);
  }
  long long NowMs() override { return now_; }
  void Sleep(int ms) override { now_ += ms; }
  void FlushInput() override {}
  void Bell() override {}
  bool Monochrome() const override { return false; }
  void Restore() override {}

 private:
  long long now_ = 0;
};

// `under` is a copy of the whole grid, but only the cells from x1, y1 to x2, y2 are put back from
// it.
struct SavedBox {
  int x1, y1, x2, y2;  // the cells covered, shadow included
  BoxRect drawn;
  Grid under;
};

// All the toolkit keeps: the screen's grid, the boxes open on it, the ten
// save slots, the key hook and the terminal that shows the grid.
struct ToolkitState {
  Grid grid;
  std::vector<SavedBox> boxes;
  std::optional<Grid> slots[10];
  KeyHookProc hook = nullptr;
  Terminal* terminal = nullptr;
  NullTerminal null;
};

// The state is built on the first call, so no caller depends on the initialisation order of other
// globals.
ToolkitState& Toolkit() {
  static ToolkitState state;
  return state;
}

std::uint8_t Ch(char c) { return static_cast<std::uint8_t>(c); }

struct FrameChars {
  std::uint8_t tl, top, tr, side, bl, bottom, br, ruleL, ruleR;
};

// The numbers are code page 437 line characters. Single, shadow and unlisted styles share the
// default set.
FrameChars FrameFor(int style) {
  switch (style) {
    case kFrameDouble:
      return {201, 205, 187, 186, 200, 205, 188, 204, 185};
    case kFrameDoubleTop:
      return {213, 205, 184, 179, 212, 205, 190, 195, 180};
    case kFrameMenu:
      return {223, 223, 223, 179, 192, 196, 217, 195, 180};
    default:
      return {218, 196, 191, 179, 192, 196, 217, 195, 180};
  }
}

// DrawFrame and DrawBox both ask here, so the shadow painted and the area saved for it stay in
// step.
bool HasShadow(int style) { return style == kFrameMenu || style == kFrameShadow; }

}  // namespace

Grid& TheScreen() { return Toolkit().grid; }

// The pointer is kept but never deleted here, so the terminal must outlive its use; null brings
// back the built-in silent one.
void SetTerminal(Terminal* terminal) { Toolkit().terminal = terminal; }
bool HaveTerminal() { return Toolkit().terminal != nullptr; }
Terminal& CurrentTerminal() { return Toolkit().terminal ? *Toolkit().terminal : Toolkit().null; }

void UpdateScreen() { CurrentTerminal().Show(Toolkit().grid); }

void WriteAt(int col, int row, int fg, int bg, const Text& text) {
  std::uint8_t a = Attr(fg, bg);
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c > kScreenCols) break;
    Toolkit().grid.Put(c, row, text.at(i), a);
  }
}

void WriteCentred(int row, int fg, int bg, const Text& text) {
  // A text of 80 characters would start in column 0; it fills the row instead.
  int col = 40 - text.length() / 2;
  WriteAt(col < 1 ? 1 : col, row, fg, bg, text);
}

void FillArea(int x1, int y1, int x2, int y2, int fg, int bg, char ch) {
  std::uint8_t a = Attr(fg, bg);
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c) Toolkit().grid.Put(c, r, Ch(ch), a);
}

void ClearArea(int x1, int y1, int x2, int y2, int fg, int bg) {
  FillArea(x1, y1, x2, y2, fg, bg, ' ');
}

// The Inside test keeps At from being asked for a cell off the screen when the rectangle overhangs
// an edge.
void ColourArea(int x1, int y1, int x2, int y2, int fg, int bg) {
  std::uint8_t a = Attr(fg, bg);
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c)
      if (Grid::Inside(c, r)) Toolkit().grid.At(c, r).attr = a;
}

void DrawFrame(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  Grid& g = Toolkit().grid;
  std::uint8_t a = Attr(fg, bg);
  // Blanking comes first, as it covers the border cells too; style 0 leaves just this blank area.
  ClearArea(x1, y1, x2, y2, fg, bg);
  if (style != kFrameNone) {
    FrameChars f = FrameFor(style);
    for (int c = x1 + 1; c < x2; ++c) {
      g.Put(c, y1, f.top, a);
      g.Put(c, y2, f.bottom, a);
    }
    for (int r = y1 + 1; r < y2; ++r) {
      g.Put(x1, r, f.side, a);
      g.Put(x2, r, f.side, a);
    }
    g.Put(x1, y1, f.tl, a);
    g.Put(x2, y1, f.tr, a);
    g.Put(x1, y2, f.bl, a);
    g.Put(x2, y2, f.br, a);
  }
  if (HasShadow(style)) {
    // The shadow falls to the left and below.
    std::uint8_t s = Attr(8, 0);
    // A box from (10, 5) to (20, 8) gets shadow in column 9, rows 6 to 9, and in row 9, columns 10
    // to 18.
    for (int r = y1 + 1; r <= y2 + 1; ++r) g.Put(x1 - 1, r, 219, s);
    for (int c = x1; c <= x2 - 2; ++c) g.Put(c, y2 + 1, 219, s);
  }
}

// The line itself is single in every style; only the two end pieces follow the frame.
void DrawRule(int x1, int x2, int row, int fg, int bg, int style) {
  FrameChars f = FrameFor(style);
  std::uint8_t a = Attr(fg, bg);
  for (int c = x1 + 1; c < x2; ++c) Toolkit().grid.Put(c, row, 196, a);
  Toolkit().grid.Put(x1, row, f.ruleL, a);
  Toolkit().grid.Put(x2, row, f.ruleR, a);
}

void DrawBox(int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  // The grid must be copied before DrawFrame paints over it.
  SavedBox saved{x1, y1, x2, y2, BoxRect{x1, y1, x2, y2}, Toolkit().grid};
  // The saved area grows by one column to the left and one row below to take in the shadow;
  // `drawn` keeps the corners as given.
  if (HasShadow(style)) {
    saved.x1 = x1 - 1;
    saved.y2 = y2 + 1;
  }
  Toolkit().boxes.push_back(saved);
  DrawFrame(x1, y1, x2, y2, fg, bg, style);
}

// Boxes come down in reverse order of drawing. Cells outside the saved area keep whatever was
// written since; with no box open nothing happens.
void RemoveBox() {
  if (Toolkit().boxes.empty()) return;
  SavedBox b = Toolkit().boxes.back();
  Toolkit().boxes.pop_back();
  for (int r = b.y1; r <= b.y2; ++r)
    for (int c = b.x1; c <= b.x2; ++c)
      if (Grid::Inside(c, r)) Toolkit().grid.At(c, r) = b.under.At(c, r);
  Toolkit().grid.cursor = b.under.cursor;
}

int OpenBoxes() { return static_cast<int>(Toolkit().boxes.size()); }

BoxRect TopBox() { return Toolkit().boxes.empty() ? BoxRect{} : Toolkit().boxes.back().drawn; }

void GotoXY(int col, int row) {
  Toolkit().grid.cursor.col = col;
  Toolkit().grid.cursor.row = row;
}

void HideCursor() { Toolkit().grid.cursor.visible = false; }

void ShowCursor() {
  Toolkit().grid.cursor.visible = true;
  Toolkit().grid.cursor.shape = CursorShape::Underline;
}

void SetCursorShape(CursorShape shape) { Toolkit().grid.cursor.shape = shape; }

void SaveScreen(int slot) {
  if (slot >= 1 && slot <= 10) Toolkit().slots[slot - 1] = Toolkit().grid;
}

// The slot stays filled and can be restored again. An empty slot or a number outside 1 to 10
// leaves the screen alone, and the stack of open boxes is not touched.
void RestoreScreen(int slot) {
  ToolkitState& t = Toolkit();
  if (slot >= 1 && slot <= 10 && t.slots[slot - 1]) t.grid = *t.slots[slot - 1];
}

void DisposeScreen(int slot) {
  if (slot >= 1 && slot <= 10) Toolkit().slots[slot - 1].reset();
}

bool SlotInUse(int slot) {
  return slot >= 1 && slot <= 10 && Toolkit().slots[slot - 1].has_value();
}

void RestoreVideoMode() {
  // The end of the program: what gives the terminal back is not cut short.
  BeginEnding();
  Toolkit().grid.Clear();
  Toolkit().grid.cursor = Cursor{};
  CurrentTerminal().Restore();
}

void Beep() {
  UpdateScreen();
  CurrentTerminal().Bell();
}

void FlushKeys() { CurrentTerminal().FlushInput(); }

void SetKeyHook(KeyHookProc hook) { Toolkit().hook = hook; }

// Showing the grid here means that callers can draw and then read without calling UpdateScreen.
InputEvent ReadInputRaw(int timeoutMs) {
  UpdateScreen();
  return CurrentTerminal().Poll(timeoutMs);
}

InputEvent ReadInput(int timeoutMs) {
  InputEvent ev = ReadInputRaw(timeoutMs);
  if (ev.kind == InputEvent::KeyPress && Toolkit().hook) {
    KeyCode key = ev.key;
    Toolkit().hook(key);
  }
  return ev;
}

InputEvent ReadInput() { return ReadInput(-1); }

KeyCode ReadKey() {
  while (true) {
    InputEvent ev = ReadInput();
    if (ev.kind == InputEvent::KeyPress) return ev.key;
  }
}

void WaitForKey(int ms) {
  // 1000 ms gives 9 steps, a wait of 900 ms; anything below 200 ms gives none, and the screen is
  // only shown.
  int steps = ms / 100 - 1;
  if (steps <= 0) {
    UpdateScreen();
    return;
  }
  Terminal& t = CurrentTerminal();
  long long deadline = t.NowMs() + steps * 100LL;
  while (true) {
    // The remainder is worked out afresh each round, so mouse events neither end the wait nor
    // lengthen it.
    long long left = deadline - t.NowMs();
    if (left <= 0) return;
    InputEvent ev = ReadInput(static_cast<int>(left));
    if (ev.kind == InputEvent::None || ev.kind == InputEvent::KeyPress) return;
  }
}

void Delay(int ms) {
  UpdateScreen();
  CurrentTerminal().Sleep(ms);
}

bool IsMonochrome() { return CurrentTerminal().Monochrome(); }

int FirstShownRow() { return CurrentTerminal().FirstShownRow(); }

// The terminal set by SetTerminal stays in place.
void ResetScreenState() {
  ToolkitState& s = Toolkit();
  s.grid = Grid();
  s.boxes.clear();
  for (auto& slot : s.slots) slot.reset();
  s.hook = nullptr;
}

}  // namespace nodapex
