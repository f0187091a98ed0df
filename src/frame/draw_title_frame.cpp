#include "frame/draw_title_frame.h"

#include "record/copyright_notice.h"
#include "record/settings_block.h"
#include "screen/screen.h"

namespace nodapex {

void DrawTitleFrame() {
  DrawBox(1, 1, 80, 4, 15, 1, kFrameSingle);
  // Green, white and red blocks at each end of the title line.
  WriteAt(3, 2, 2, 2, "\xDB");
  WriteAt(4, 2, 15, 7, "\xDB");
  WriteAt(5, 2, 12, 4, "\xDB");
  WriteAt(76, 2, 2, 2, "\xDB");
  WriteAt(77, 2, 15, 7, "\xDB");
  WriteAt(78, 2, 12, 4, "\xDB");
  WriteCentred(2, 14, 1, settings.networkName + " Node Number Request & Update Utility");
  WriteCentred(3, 14, 1, kCopyrightNotice);
}

}  // namespace nodapex
