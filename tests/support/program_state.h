// One reset of everything the program keeps between screens, for tests.
#pragma once

#include "platform/dos.h"

namespace nodapex::testing {

// The date and time every test starts with: 05 Mar 26  09:07:03.
DateTime TestDateTime();

// The record and the message header zero-filled, the settings read again from
// the executable's image, the toolkit's screen, boxes, save slots, key hook,
// prompt settings, list settings and marks, and forms as at start, the
// clock at TestDateTime(), no closing notes, and no binkd configuration of
// the machine's looked for.
void ResetProgramState();

}  // namespace nodapex::testing
