#include "frame/confirm_quit.h"

#include "platform/files.h"
#include "record/node_application.h"
#include "screen/menu.h"
#include "screen/screen.h"

namespace nodapex {

void ConfirmQuit() {
  HideCursor();
  application.quitDialogOpen = true;
  ColourArea(1, 1, 80, 25, 4, 7);
  Menu menu;
  menu.heading1 = " Quit, Are you Sure ?   ";
  menu.topics = {" YEP! I'm outta here ", " Opps, nevermind "};
  menu.topicsPerRow = 2;
  menu.selectionStyle = kSelectHotLetter;
  menu.boxStyle = kFrameMenu;
  int topic = 2;
  bool escaped = false;
  ShowMenu(menu, true, topic, escaped);
  if (escaped) return;
  ShowCursor();
  if (topic == 1) {
    RestoreVideoMode();
    EndProgram(0);
  }
  application.quitDialogOpen = false;
}

}  // namespace nodapex
