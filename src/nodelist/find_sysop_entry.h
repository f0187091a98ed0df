// The sysop's entry in the nodelist.
#pragma once

namespace nodapex {

// Asks for the name the system is listed under and copies the first entry
// that holds it into bbsName, city, sysopName and bbsPhone, and its flags into
// entryFlags; the tone when no line matches. The nodelist is nodelistBase; a failure to read it is fatal.
void FindSysopEntry();

}  // namespace nodapex
