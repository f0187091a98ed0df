// The application file and its summary screen.
#pragma once

namespace nodapex {

// Writes fileBase + ".App", shows the summary, then offers to send it.
void WriteApplicationFile();

}  // namespace nodapex
