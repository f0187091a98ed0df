// Where the nodelist is.
#pragma once

namespace nodapex {

// Asks for the nodelist's directory and base name until a file of that base
// with a number for its extension is found; nodelistBase then names it.
void AskNodelistLocation();

}  // namespace nodapex
