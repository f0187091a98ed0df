/*
 * Signals a refused entry and pauses; the message is still on screen afterwards.
 */
#include "frame/reject_entry.h"

#include "screen/screen.h"

namespace nodapex {

void RejectEntry(int col, int row, const Text& message) {
  Beep();
  if (col == 0)
    WriteCentred(row, 4, 7, message);
  else
    WriteAt(col, row, 4, 7, message);
  WaitForKey(2000);
}

}  // namespace nodapex
