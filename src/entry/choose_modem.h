// The modem list.
#pragma once

#include "entry/list_table.h"

namespace nodapex {

// The modems listed, each with the speed and the modem flags it gives.
extern const ListEntry kModems[18];

// Sets speedFlags from the modem chosen.
void ChooseModem();

}  // namespace nodapex
