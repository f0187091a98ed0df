// The normal run.
#pragma once

namespace nodapex {

// The applicant's screens in their order, then the end of the program.
[[noreturn]] void RunApplication();

}  // namespace nodapex
