// The information form.
#pragma once

#include <cstdint>

namespace nodapex {

// The ten-field information form; returns after F10 with every required field filled.
void EnterSystemInformation();
// The form's field-entry hook: the sysop-name and phone checks.
void CheckFieldOnEntry(std::uint8_t& targetField, std::uint8_t& redisplay);

}  // namespace nodapex
