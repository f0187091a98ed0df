// The tosser and mailer names and the availability questions.
#pragma once

namespace nodapex {

// The flags the two questions add: a mailer up all day, a mailer without a BBS.
inline constexpr const char* kContinuousMailFlag = "CM";
inline constexpr const char* kMailOnlyFlag = "MO";

// The tosser and mailer names, then the CM and MO questions; in an update the
// entry's flags that no list or question gives are kept (keptFlags).
void AskMailerAndTosser();

}  // namespace nodapex
