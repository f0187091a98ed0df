// The hook that sees every key the toolkit reads during a run.
#pragma once

#include "screen/keys.h"

namespace nodapex {

// Escape brings up the quit confirmation, F10 checks that the information
// form's required fields are filled; the key itself is never changed.
void KeyHook(KeyCode& key);

}  // namespace nodapex
