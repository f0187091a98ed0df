// The scrolling pick list.
#pragma once

#include <vector>

#include "text/text.h"

namespace nodapex {

// Settings kept between calls until changed.
struct ListSettings {
  int topRow = 7;             // the row of the box's top line
  int rowsShown = 10;
  bool escapeEnds = true;
  bool spaceMarks = true;
  int hotLetterColour = -1;   // foreground of each entry's first letter; -1: default
  // Entry colours; -1 takes the default (colour or monochrome display).
  int itemFg = -1, itemBg = -1, highlightFg = -1, highlightBg = -1;
};
ListSettings& PickListSettings();

// Shows `count` of `items` (each up to `width` characters) in a centred box as
// wide as the longest; arrows, page keys, Home, End and letters move, Enter or
// the left mouse button ends it. Returns the highlighted entry from 1, or 0
// when Escape ended it.
int PickFromList(const std::vector<Text>& items, int width, int count);
// Whether entry i (from 1) was marked with Space in the last list.
bool PickListMarked(int i);
// Back to the default settings and no marks (tests).
void ResetPickList();

}  // namespace nodapex
