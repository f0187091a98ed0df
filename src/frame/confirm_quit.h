// The quit confirmation.
#pragma once

namespace nodapex {

// Asks whether to quit; "YEP! I'm outta here" ends the program at once.
void ConfirmQuit();

}  // namespace nodapex
