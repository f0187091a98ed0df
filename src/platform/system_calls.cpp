#include "platform/system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals.h"

namespace nodapex {

namespace {

// The system's functions, with the parameters the table gives them.
#define NODAPEX_CALL_DEFAULT(name, result, params, args, failed) \
  [] params -> result { return ::name args; },
const SystemCallTable kSystemTable = {NODAPEX_SYSTEM_CALLS(NODAPEX_CALL_DEFAULT)};
#undef NODAPEX_CALL_DEFAULT

#define NODAPEX_CALL_TEXT(name, result, params, args, failed) #name,
const char* const kNames[kSystemCallCount] = {NODAPEX_SYSTEM_CALLS(NODAPEX_CALL_TEXT)};
#undef NODAPEX_CALL_TEXT

SystemCallTable table = kSystemTable;

// Plain counters and numbers: a signal handler may make a call (the removal
// of unfinished files), and nothing here allocates or locks.
struct Plan {
  unsigned calls = 0;
  unsigned failFrom = 0;  // 0: no failure planned
  unsigned failTo = 0;    // the last call to fail; 0: every call from failFrom on
  int err = 0;
};
Plan plans[kSystemCallCount];
void (*observer)(SystemCall, unsigned) = nullptr;

// Counts the call; true, with errno set, when it is one to fail.
bool Failing(SystemCall call) {
  Plan& p = plans[static_cast<int>(call)];
  unsigned nth = ++p.calls;
  if (observer) observer(call, nth);
  if (p.failFrom == 0 || nth < p.failFrom || (p.failTo != 0 && nth > p.failTo)) return false;
  errno = p.err;
  return true;
}

}  // namespace

SystemCallTable& SystemCalls() { return table; }

void ResetSystemCalls() {
  table = kSystemTable;
  for (Plan& p : plans) p = Plan();
  observer = nullptr;
}

const char* SystemCallName(SystemCall call) { return kNames[static_cast<int>(call)]; }

unsigned SystemCallCount(SystemCall call) { return plans[static_cast<int>(call)].calls; }

void FailSystemCall(SystemCall call, unsigned nth, int err, unsigned times) {
  Plan& p = plans[static_cast<int>(call)];
  p.failFrom = nth;
  p.failTo = times == 0 ? 0 : nth + times - 1;
  p.err = err;
}

void SetSystemCallObserver(void (*o)(SystemCall, unsigned)) { observer = o; }

namespace sys {
// A call that a signal interrupted first hears whether it was a stop signal,
// which ends the program there.
#define NODAPEX_CALL_DEFINITION(name, result, params, args, failed)      \
  result name params {                                                  \
    result made = Failing(SystemCall::name) ? failed : table.name args; \
    if (made == failed && errno == EINTR) HearInterruption();           \
    return made;                                                        \
  }
NODAPEX_SYSTEM_CALLS(NODAPEX_CALL_DEFINITION)
#undef NODAPEX_CALL_DEFINITION
}  // namespace sys

}  // namespace nodapex
