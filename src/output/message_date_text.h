// The date and time field of a stored message.
#pragma once

#include "platform/dos.h"
#include "text/text.h"

namespace nodapex {

// "DD Mon YY  HH:MM:SS" (19 characters, two blanks before the hours), as
// FTS-0001 stored messages carry it: "05 Mar 26  09:07:03".
Text MessageDateText(const DateTime& when);

}  // namespace nodapex
