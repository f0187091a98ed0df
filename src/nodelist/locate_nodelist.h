// The search for the nodelist file.
#pragma once

namespace nodapex {

// Looks for nodelistBase + ".*" among ordinary files and takes the newest one
// whose extension is a number (NewestNodelist): entryFound, and nodelistBase
// completed to name that file. Otherwise entryFound is false,
// nodelistBase stays as typed and the problem is shown.
void LocateNodelist();

}  // namespace nodapex
