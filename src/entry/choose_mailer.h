// The mailer list.
#pragma once

#include "entry/list_table.h"

namespace nodapex {

// The mailers listed, each with its file request flag or none.
extern const ListEntry kMailers[16];

// Sets extraFlags from the mailer chosen and proposes its name as mailerName.
void ChooseMailer();

}  // namespace nodapex
