// The information form.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace nodapex {

// The nodelist's phone of a system that has none, as the BBS phone takes it.
inline constexpr const char* kUnpublishedPhone = "-Unpublished-";

// Whether `phone` is kUnpublishedPhone, in either letter case.
bool IsUnpublishedPhone(const Text& phone);
// Whether the BBS phone passes on the way into the voice phone: any with
// free-form phone numbers, else one of 14 characters, and kUnpublishedPhone
// either way.
bool BbsPhoneAccepted(const Text& phone, bool freeFormPhone);

// The ten-field information form; returns after F10 with every required field filled.
void EnterSystemInformation();
// The form's field-entry hook: the sysop-name and phone checks.
void CheckFieldOnEntry(std::uint8_t& targetField, std::uint8_t& redisplay);

}  // namespace nodapex
