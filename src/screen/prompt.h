// One-line prompts.
#pragma once

#include "text/text.h"

namespace nodapex {

struct PromptSettings {
  char padChar = '\xFA';  // "·"
  bool beep = true;
  bool insertMode = false;
  bool escapeAllowed = true;
  bool eraseOnFirstKey = false;
  int inputFg = 0, inputBg = 7;
  int promptFg = 15, promptBg = 0;
  int boxFg = 15, boxBg = 0;
};
// The settings in force, kept until changed.
PromptSettings& Prompts();
// Sets the prompts' colours (foreground on background): the prompt text, the
// box, the input field.
void SetPromptColours(int promptFg, int promptBg, int boxFg, int boxBg, int inputFg, int inputBg);

// The error tone of prompts and the form, when the settings ask for it.
void PromptTone();

// Edits `text` in a field of `width` at (column, row). With a box style above
// 0 a box covers rows row-1 to row+1 from `column`; the prompt stands left of
// the field, or, with a leading "^" or "_", in the box's top or bottom line
// with the field just inside the box. Enter stores the field into `text`;
// Escape ends without storing when allowed, else sounds the tone.
void PromptString(int column, int row, int width, const Text& prompt, int boxStyle, Text& text);
// One position showing "Y" or "N": Y or N ends at once, Enter keeps the letter.
void PromptYesNo(int column, int row, const Text& prompt, int boxStyle, bool& flag);

}  // namespace nodapex
