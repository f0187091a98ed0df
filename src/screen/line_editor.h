// The text of one input field while it is edited, shared by the prompts and the form.
#pragma once

#include "screen/keys.h"
#include "text/text.h"

namespace nodapex {

// At most `width` characters and a position from 0 to the text's length. A
// full field keeps its position past the end, where the next Backspace takes
// the last character, while the cursor shows on the last position.
class LineEditor {
 public:
  LineEditor() = default;
  // Starts with `text` cut to `width`, the position at its end.
  LineEditor(const Text& text, int width);

  const Text& text() const { return text_; }
  int width() const { return width_; }
  int position() const { return pos_; }
  bool Full() const { return text_.length() >= width_; }
  // Whether a character typed now has a place: inserting needs a free
  // position, overwriting a character under the position or a free one.
  bool HasRoom(bool insert) const;
  // Puts `ch` at the position and moves past it; false (nothing changes) when
  // the field has no room for it.
  bool Type(char ch, bool insert);
  void Backspace();
  void Delete();
  void Left();
  void Right();
  void Home() { pos_ = 0; }
  void End() { pos_ = text_.length(); }
  void Clear();
  // Puts `text` (cut to the width) in place of the text; the position stays,
  // within the new text.
  void Replace(const Text& text);
  // Erases from the position to the end, as Del held down would.
  void EraseToEnd();
  // Erases the blanks just before the position and then the other characters
  // before them, as Backspace would one by one: a shell's Ctrl-W.
  void EraseWordBefore();
  // Acts on Left, Right, Home, End, Backspace and Del, and on the shell's line
  // keys, each standing for a run of those: Ctrl-A Home, Ctrl-E End, Ctrl-U
  // the whole text erased, Ctrl-K erased to the end, Ctrl-W the word before
  // the position erased. False for any other key.
  bool Edit(KeyCode key);

  // The cursor's offset in the field: the position, or the last position when
  // the position lies past the end of a full field.
  int CursorOffset() const;
  // Writes the text padded to the width with `pad`, and puts the cursor on
  // it, the field starting at (col, row).
  void Show(int col, int row, int fg, int bg, char pad) const;

 private:
  Text text_;
  int width_ = 0;
  int pos_ = 0;
};

}  // namespace nodapex
