#include "frame/key_hook.h"

#include "frame/confirm_quit.h"
#include "record/node_application.h"
#include "screen/screen.h"

namespace nodapex {

// Save slot 1 holds the screen while the quit confirmation is up.
constexpr int kQuitSlot = 1;

// While the check's message holds its pause, a further F10 only ends the
// pause: checking again inside it would nest without bound (a held-down key).
static bool checking = false;

static void CheckRequiredFields() {
  if (checking) return;
  struct Checking {
    Checking() { checking = true; }
    ~Checking() { checking = false; }  // also when the program ends inside the pause
  } during;
  for (Text NodeApplication::*field : kRequiredFields)
    if ((application.*field).empty()) application.formComplete = false;
  WriteCentred(20, 7, 0, Replicate(80, '\xB1'));
  if (!application.formComplete) {
    WriteCentred(20, 15, 4, " \xF0 You MUST fill in all the required information \xF0 ");
    WaitForKey(2000);
  }
}

void KeyHook(KeyCode& key) {
  if (key == Key::Esc) {
    if (application.quitDialogOpen) return;  // the confirmation's own menu closes
    FlushKeys();
    SaveScreen(kQuitSlot);
    ConfirmQuit();
    RestoreScreen(kQuitSlot);
    DisposeScreen(kQuitSlot);
    FlushKeys();
    application.quitDialogOpen = false;
  } else if (key == Key::F10) {
    CheckRequiredFields();
  }
}

}  // namespace nodapex
