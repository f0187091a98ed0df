/*
 * Changes the pick list's settings in place, so callers run it before PickFromList.
 */
#include "entry/list_table.h"

#include "screen/pick_list.h"

namespace nodapex {

void SetListSettings() {
  ListSettings& s = PickListSettings();
  s.topRow = 6;
  s.rowsShown = 16;
  s.escapeEnds = false;
  s.spaceMarks = false;
  s.hotLetterColour = 7;
}

}  // namespace nodapex
