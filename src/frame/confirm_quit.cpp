#include "frame/confirm_quit.h"

#include "platform/program_end.h"
#include "record/node_application.h"
#include "screen/menu.h"
#include "screen/screen.h"

namespace nodapex {

void ConfirmQuit() {
  HideCursor();
  // While this is set, KeyHook ignores Escape instead of opening a second confirmation.
  application.quitDialogOpen = true;
  ColourArea(1, 1, 80, 25, 4, 7);
  int topic = ChooseFromMenu({.heading1 = " Quit, Are you Sure ?   ",
                              .topics = {" YEP! I'm outta here ", " Opps, nevermind "},
                              .topicsPerRow = 2},
                             2);
  // The flag stays set on this path; KeyHook clears it afterwards.
  if (topic == 0) return;
  ShowCursor();
  if (topic == 1) {
    RestoreVideoMode();
    EndProgram(0);
  }
  application.quitDialogOpen = false;
}

}  // namespace nodapex
