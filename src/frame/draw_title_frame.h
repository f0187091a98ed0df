// The title box that heads every screen.
#pragma once

namespace nodapex {

// The title box over rows 1 to 4 with the network name and the copyright notice.
void DrawTitleFrame();

}  // namespace nodapex
