// The mailer list.
#pragma once

namespace nodapex {

// Sets extraFlags from the mailer chosen and proposes its name as mailerName.
void ChooseMailer();

}  // namespace nodapex
