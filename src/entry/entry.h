// The screens on which the applicant describes the system.
#pragma once

#include <cstdint>

namespace nodapex {

// The ten-field information form; returns after F10 with every required field filled.
void EnterSystemInformation();
// The form's field-entry hook: the sysop-name and phone checks.
void CheckFieldOnEntry(std::uint8_t& targetField, std::uint8_t& redisplay);
// The modem list: sets speedFlags.
void ChooseModem();
// The mailer list: sets extraFlags and proposes mailerName.
void ChooseMailer();
// The tosser and mailer names, then the CM and MO questions.
void AskMailerAndTosser();
void AskContinuousMail();
void AskBbsAttached();

}  // namespace nodapex
