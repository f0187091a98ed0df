#include "screen/line_editor.h"

#include <string>

#include "screen/screen.h"

namespace nodapex {

// The width is clamped twice because text_ is initialised before width_; pos_ comes last and reads
// the text already cut.
LineEditor::LineEditor(const Text& text, int width)
    : text_(LeftChars(text, width < 0 ? 0 : width)), width_(width < 0 ? 0 : width),
      pos_(text_.length()) {}

bool LineEditor::HasRoom(bool insert) const {
  if (insert || pos_ >= text_.length()) return !Full();
  return true;
}

bool LineEditor::Type(char ch, bool insert) {
  if (!HasRoom(insert)) return false;
  std::string s = text_.str();
  if (insert || pos_ >= text_.length())
    s.insert(s.begin() + pos_, ch);
  else
    s[pos_] = ch;
  text_ = Text(s);
  ++pos_;
  return true;
}

void LineEditor::Backspace() {
  if (pos_ == 0) return;
  std::string s = text_.str();
  s.erase(static_cast<std::size_t>(pos_ - 1), 1);
  text_ = Text(s);
  --pos_;
}

void LineEditor::Delete() {
  if (pos_ >= text_.length()) return;
  std::string s = text_.str();
  s.erase(static_cast<std::size_t>(pos_), 1);
  text_ = Text(s);
}

void LineEditor::Left() {
  // From where the cursor shows, so that a full field's first Left moves it.
  int at = CursorOffset();
  if (at > 0) pos_ = at - 1;
}

void LineEditor::Right() {
  if (pos_ < text_.length()) ++pos_;
}

void LineEditor::Clear() {
  text_ = Text();
  pos_ = 0;
}

void LineEditor::Replace(const Text& text) {
  text_ = LeftChars(text, width_);
  if (pos_ > text_.length()) pos_ = text_.length();
}

void LineEditor::EraseToEnd() { text_ = LeftChars(text_, pos_); }

void LineEditor::EraseWordBefore() {
  int from = pos_;
  while (from > 0 && text_[from - 1] == ' ') --from;
  while (from > 0 && text_[from - 1] != ' ') --from;
  std::string s = text_.str();
  s.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(pos_ - from));
  text_ = Text(s);
  pos_ = from;
}

bool LineEditor::Edit(KeyCode key) {
  switch (key) {
    case Key::Left: Left(); return true;
    case Key::Right: Right(); return true;
    case Key::Home: case Key::CtrlA: Home(); return true;
    case Key::End: case Key::CtrlE: End(); return true;
    case Key::Backspace: Backspace(); return true;
    case Key::Del: Delete(); return true;
    case Key::CtrlU: Clear(); return true;
    case Key::CtrlK: EraseToEnd(); return true;
    case Key::CtrlW: EraseWordBefore(); return true;
    default: return false;
  }
}

// A full field of width 5 has position 5, shown at offset 4.
int LineEditor::CursorOffset() const {
  if (width_ == 0) return 0;
  return pos_ < width_ ? pos_ : width_ - 1;
}

void LineEditor::Show(int col, int row, int fg, int bg, char pad) const {
  // Padding to the full width covers what a longer text left behind.
  WriteAt(col, row, fg, bg, PadRight(text_, width_, pad));
  GotoXY(col + CursorOffset(), row);
}

}  // namespace nodapex
