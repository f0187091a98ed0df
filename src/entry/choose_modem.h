// The modem list.
#pragma once

namespace nodapex {

// Sets speedFlags from the modem chosen.
void ChooseModem();

}  // namespace nodapex
