// The input form: fields with pictures and neighbours, over the grid.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace nodapex {

// Field options: with kAutoAdvance, a key that fills a field's last position in
// insert mode moves to its right neighbour.
constexpr int kAutoAdvance = 16;

// Redisplay codes a field-entry hook may set.
constexpr std::uint8_t kRedisplayField = 1;
constexpr std::uint8_t kRedisplayAll = 2;
constexpr std::uint8_t kRedisplayEnd = 99;

using FieldEntryHook = void (*)(std::uint8_t& targetField, std::uint8_t& redisplay);

void Create_Tables(int count);
void Activate_Table(int table);
void Create_Fields(int count);  // at most 40
// Neighbours serve Up, Down, Shift-Tab (left) and Enter or Tab (right).
void Add_Field(int id, int up, int down, int left, int right, int column, int row);
// A message shown while the field is active; column 0 centres it.
void Add_Message(int id, int column, int row, const Text& message);
// Binds a text to the field; the picture gives its width and what each
// position takes: "#" digits, "-", ".", "E", "e"; "*" any printable
// character; "!" any printable character, upper-cased.
void Add_Text_Field(int id, Text* variable, const Text& picture);
// The field also takes `word`, in either letter case, whatever its picture
// says: a character that makes the text a beginning of `word`, letter case
// aside, is taken, and the text is then spelt as `word` has it.
void Add_Field_Word(int id, const Text& word);
void Set_Form_Colours(int activeFg, int activeBg, int otherFg, int otherBg, int messageFg,
                      int messageBg);
void Set_Field_Options(int options);  // for fields added later
void Set_Escape_Finishes(bool finishes);
void Set_Field_Entry_Hook(FieldEntryHook hook);
// Runs the form from field `start`; returns after F10 (or Escape when it
// finishes the form, or redisplay code 99).
void Run_Form(int start);

// Back to no tables and no fields (tests).
void ResetForms();

}  // namespace nodapex
