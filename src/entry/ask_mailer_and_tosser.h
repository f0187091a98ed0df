// The tosser and mailer names and the availability questions.
#pragma once

namespace nodapex {

// The tosser and mailer names, then the CM and MO questions.
void AskMailerAndTosser();

}  // namespace nodapex
