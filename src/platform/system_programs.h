// Programs the system's package manager installed. It keeps a sum of every
// file it installed (dpkg -V reports one changed) and puts its own back at
// the next upgrade, so this program changes none of them.
#pragma once

#include <vector>

#include "platform/paths.h"

namespace nodapex {

// The directories the package manager installs programs into, as given:
// /usr/bin, /usr/sbin, /bin, /sbin and /usr/games. /usr/local is the
// administrator's own, not among them.
const std::vector<NativePath>& SystemProgramDirectories();
// Tests put directories of their own in their place, so that none ever
// writes into the system's; the reset brings the system's back.
void SetSystemProgramDirectories(std::vector<NativePath> dirs);
void ResetSystemProgramDirectories();

// True when `realPath`, a path as RealPath gives it, lies in one of those
// directories or below one, each compared by its own real path too (on
// Debian /bin is a link to /usr/bin).
bool InSystemProgramDirectory(const NativePath& realPath);

}  // namespace nodapex
