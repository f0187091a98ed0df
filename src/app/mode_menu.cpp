/*
 * Draws the title frame over a patterned screen and lets a two-topic menu settle isUpdate; the
 * second topic goes on to the address entry.
 */
#include "app/mode_menu.h"

#include "frame/draw_title_frame.h"
#include "nodelist/enter_current_address.h"
#include "record/node_application.h"
#include "screen/menu.h"
#include "screen/screen.h"

namespace nodapex {

void ModeMenu() {
  DrawTitleFrame();
  // Set before the menu, since of the branches below only topic 1 assigns it.
  application.isUpdate = true;
  FillArea(1, 5, 80, 24, 7, 0, '\xB1');
  ClearArea(1, 25, 80, 25, 0, 7);
  int topic = ChooseFromMenu(
      {.heading1 = "   Please Make a Selection    ",
       .topics = {" Apply for a New Node Number  ", " Update your Current Nodelist Entry    "}},
      1);
  if (topic == 0) return;  // left without a choice: still an update, without an address
  if (topic == 1) {
    application.isUpdate = false;
    return;
  }
  EnterCurrentAddress();
}

}  // namespace nodapex
