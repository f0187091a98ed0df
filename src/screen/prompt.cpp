#include "screen/prompt.h"

#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/screen.h"

namespace nodapex {

PromptSettings& Prompts() {
  static PromptSettings settings;
  return settings;
}

void SetPromptColours(int promptFg, int promptBg, int boxFg, int boxBg, int inputFg, int inputBg) {
  PromptSettings& p = Prompts();
  p.promptFg = promptFg;
  p.promptBg = promptBg;
  p.boxFg = boxFg;
  p.boxBg = boxBg;
  p.inputFg = inputFg;
  p.inputBg = inputBg;
}

void PromptTone() {
  if (Prompts().beep) Beep();
}

namespace {

// Draws the box and the prompt text for a field of `width` on `row`, and
// gives the field's first column. A leading "^" or "_" puts the rest of the
// prompt into the box's top or bottom line (or the row above or below without
// a box), the field starting just inside the box; otherwise the prompt stands
// left of the field. The box is a frame only: nothing is kept for RemoveBox,
// the caller's next screen paints over it.
int DrawPrompt(int column, int row, int width, const Text& prompt, int boxStyle) {
  const PromptSettings& p = Prompts();
  char lead = prompt.empty() ? '\0' : prompt[0];
  if (lead == '^' || lead == '_') {
    Text label(prompt.str().substr(1));
    int labelRow = lead == '^' ? row - 1 : row + 1;
    if (boxStyle > 0) {
      DrawFrame(column, row - 1, column + width + 1, row + 1, p.boxFg, p.boxBg, boxStyle);
      WriteAt(column + 1, labelRow, p.promptFg, p.promptBg, label);
      return column + 1;
    }
    WriteAt(column, labelRow, p.promptFg, p.promptBg, label);
    return column;
  }
  if (boxStyle > 0) {
    DrawFrame(column, row - 1, column + 1 + prompt.length() + width, row + 1, p.boxFg, p.boxBg,
              boxStyle);
    WriteAt(column + 1, row, p.promptFg, p.promptBg, prompt);
    return column + 1 + prompt.length();
  }
  WriteAt(column, row, p.promptFg, p.promptBg, prompt);
  return column + prompt.length();
}

}  // namespace

void PromptString(int column, int row, int width, const Text& prompt, int boxStyle, Text& text) {
  const PromptSettings& p = Prompts();
  int fieldCol = DrawPrompt(column, row, width, prompt, boxStyle);
  LineEditor field(text, width);
  bool insert = p.insertMode;
  bool erasePending = p.eraseOnFirstKey;
  ShowCursor();
  while (true) {
    field.Show(fieldCol, row, p.inputFg, p.inputBg, p.padChar);
    KeyCode key = ReadKey();
    if (IsCharKey(key)) {
      if (erasePending) field.Clear();
      erasePending = false;
      if (!field.Type(static_cast<char>(key), insert)) PromptTone();
      continue;
    }
    switch (key) {
      case Key::Enter:
        text = field.text();
        return;
      case Key::Esc:
        if (p.escapeAllowed) return;
        PromptTone();
        continue;
      case Key::Ins:
        insert = !insert;
        continue;
      default:
        if (!field.Edit(key)) continue;
        break;
    }
    // The user took the text in hand: the first character no longer erases it.
    erasePending = false;
  }
}

void PromptYesNo(int column, int row, const Text& prompt, int boxStyle, bool& flag) {
  const PromptSettings& p = Prompts();
  int fieldCol = DrawPrompt(column, row, 1, prompt, boxStyle);
  char letter = flag ? 'Y' : 'N';
  ShowCursor();
  while (true) {
    WriteAt(fieldCol, row, p.inputFg, p.inputBg, Text(1, letter));
    GotoXY(fieldCol, row);
    KeyCode key = ReadKey();
    if (key == 'y' || key == 'Y' || key == 'n' || key == 'N') {
      letter = static_cast<char>(UpperChar(static_cast<std::uint8_t>(key)));
      WriteAt(fieldCol, row, p.inputFg, p.inputBg, Text(1, letter));
      flag = letter == 'Y';
      return;
    }
    if (key == Key::Enter) {
      flag = letter == 'Y';
      return;
    }
    if (key == Key::Esc && p.escapeAllowed) return;
    PromptTone();
  }
}

}  // namespace nodapex
