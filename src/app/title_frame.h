// What every screen of a run shares: the title frame, the key hook, the quit confirmation.
#pragma once

#include "screen/keys.h"

namespace nodapex {

// The title box over rows 1 to 4 with the network name and the copyright notice.
void DrawTitleFrame();
// Sees every key the toolkit reads: Escape brings up the quit confirmation,
// F10 checks that the information form's required fields are filled.
void KeyHook(KeyCode& key);
// Asks whether to quit; "YEP! I'm outta here" ends the program at once.
void ConfirmQuit();

}  // namespace nodapex
