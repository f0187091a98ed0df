// Writing the settings into the bytes of an executable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/settings_block.h"

namespace nodapex {

// The executable's bytes with `values` written over the settings block at
// `offset`; nothing when no block of this layout lies there (its signature,
// every text's unused room zero, the flag 0 or 1), so that a file which is
// not this program is never changed. Only the block's bytes differ.
std::optional<std::string> PatchSettingsImage(std::string_view executable, long long offset,
                                              const SettingsBlock& values);

}  // namespace nodapex
