#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/program_end.h"

namespace nodapex {

namespace {

// Every signal whose default would end the program: the stop signals end it
// as terminate does (the real-time ones, SIGRTMIN to SIGRTMAX, too), the
// crash signals leave as they came.
const int kStopSignals[] = {
    SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS};

// Calls `act` with each stop signal, the real-time ones included, whose
// numbers the C library knows only at run time.
template <typename Act>
void ForEachStopSignal(Act act) {
  for (int sig : kStopSignals) act(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) act(sig);
}

int wakePipe[2] = {-1, -1};
volatile sig_atomic_t signalCame = 0;   // something below is set
volatile sig_atomic_t stopSignal = 0;   // the first stop signal
volatile sig_atomic_t ending = 0;       // the program is ending: no signal starts it again
volatile sig_atomic_t suspendAsked = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;

TerminalSignalHooks hooks;

// What the crash handler writes, kept where it needs no allocation.
char emergencyBytes[512];
volatile sig_atomic_t emergencyLength = 0;
int emergencyFd = -1;
struct termios emergencyModes;
volatile sig_atomic_t haveEmergencyModes = 0;

void Wake() {
  signalCame = 1;
  if (wakePipe[1] >= 0) {
    ssize_t ignored = write(wakePipe[1], "", 1);  // a full pipe already wakes the wait
    (void)ignored;
  }
}

void OnStopSignal(int sig) {
  int saved = errno;
  if (stopSignal == 0) stopSignal = sig;
  Wake();
  errno = saved;
}

void OnJobSignal(int sig) {
  int saved = errno;
  if (sig == SIGTSTP) suspendAsked = 1;
  if (sig == SIGCONT) continued = 1;
  if (sig == SIGWINCH) resized = 1;
  Wake();
  errno = saved;
}

// The stack the crash handler runs on: a stack overflow leaves none to run on.
alignas(16) char crashStack[64 * 1024];

// Only calls that are safe in a handler: the terminal's modes and a write,
// each made again when another signal interrupts it.
void OnCrash(int sig) {
  ending = 1;
  if (haveEmergencyModes)
    while (tcsetattr(emergencyFd, TCSANOW, &emergencyModes) != 0 && errno == EINTR) {
    }
  for (std::size_t done = 0, length = static_cast<std::size_t>(emergencyLength); done < length;) {
    ssize_t n = write(emergencyFd, emergencyBytes + done, length - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR)
      break;
  }
  RemoveTemporaryFiles();
  // The handler was reset as it was called: the signal now does what it would
  // have done, and a core dump shows where the program was.
  raise(sig);
}

void Handle(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void DrainWakePipe() {
  if (wakePipe[0] < 0) return;
  char buf[64];
  while (read(wakePipe[0], buf, sizeof buf) > 0) {
  }
}

void Suspend() {
  if (hooks.suspend) hooks.suspend();
  // Stopped as Ctrl-Z stops any program; this returns once it continues.
  Handle(SIGTSTP, SIG_DFL, 0);
  raise(SIGTSTP);
  Handle(SIGTSTP, OnJobSignal, SA_RESTART);
  continued = 1;  // take the terminal again even where no SIGCONT comes
}

}  // namespace

void InstallSignalHandlers() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  ending = 0;
  // Not restarted: a read that blocks (a stalled device or network file)
  // fails with EINTR, and the program ends rather than wait on.
  ForEachStopSignal([](int sig) { Handle(sig, OnStopSignal, 0); });
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) Handle(sig, OnJobSignal, SA_RESTART);
  stack_t crash;
  std::memset(&crash, 0, sizeof crash);
  crash.ss_sp = crashStack;
  crash.ss_size = sizeof crashStack;
  const bool ownStack = sigaltstack(&crash, nullptr) == 0;
  for (int sig : kCrashSignals)
    Handle(sig, OnCrash, SA_RESETHAND | SA_NODEFER | (ownStack ? SA_ONSTACK : 0));
  // A write past the file size limit then fails with EFBIG, a write fault,
  // instead of killing the program with its terminal raw.
  Handle(SIGXFSZ, SIG_IGN, 0);
  // A blocked signal stays blocked across exec, and some job runners and
  // wrappers start their children so; the program relies on these.
  sigset_t wanted;
  sigemptyset(&wanted);
  ForEachStopSignal([&wanted](int sig) { sigaddset(&wanted, sig); });
  for (int sig : kCrashSignals) sigaddset(&wanted, sig);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&wanted, sig);
  sigprocmask(SIG_UNBLOCK, &wanted, nullptr);
  InstallFatalErrorHandlers();
}

int SignalWakeFd() { return wakePipe[0]; }

void SetTerminalSignalHooks(const TerminalSignalHooks& h) { hooks = h; }

void EndBySignal(int sig) {
  ending = 1;
  RestoreTerminalNow();
  EndProgram(128 + sig);
}

void BeginEnding() { ending = 1; }

void HearInterruption() {
  if (!ending && stopSignal != 0) EndBySignal(stopSignal);
}

void CheckForSignal() {
  if (!signalCame || ending) return;
  signalCame = 0;
  DrainWakePipe();
  if (stopSignal != 0) EndBySignal(stopSignal);
  if (suspendAsked) {
    suspendAsked = 0;
    Suspend();
  }
  if (continued) {
    continued = 0;
    if (hooks.resume) hooks.resume();
  }
  if (resized) {
    resized = 0;
    if (hooks.resize) hooks.resize();
  }
}

void SetEmergencyRestore(std::string_view bytes, int fd, const struct termios* modes) {
  emergencyLength = 0;
  haveEmergencyModes = 0;
  std::size_t n = bytes.size() < sizeof emergencyBytes ? bytes.size() : 0;
  if (n > 0) std::memcpy(emergencyBytes, bytes.data(), n);
  emergencyFd = fd;
  if (modes) {
    emergencyModes = *modes;
    haveEmergencyModes = 1;
  }
  emergencyLength = static_cast<sig_atomic_t>(n);
}

}  // namespace nodapex
