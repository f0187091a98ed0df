// The first screen of a run.
#pragma once

namespace nodapex {

// Asks for a new application or an update; sets isUpdate, and for an update
// runs the address entry and the nodelist lookup.
void ModeMenu();

}  // namespace nodapex
