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
// as terminate does, the crash signals leave as they came.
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

int wakePipe[2] = {-1, -1};
volatile sig_atomic_t signalCame = 0;   // something below is set
volatile sig_atomic_t stopSignal = 0;   // the first stop signal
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

// Only calls that are safe in a handler: the terminal's modes and a write.
void OnCrash(int sig) {
  if (haveEmergencyModes) tcsetattr(emergencyFd, TCSANOW, &emergencyModes);
  if (emergencyLength > 0) {
    ssize_t ignored = write(emergencyFd, emergencyBytes, static_cast<std::size_t>(emergencyLength));
    (void)ignored;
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
  for (int sig : kStopSignals) Handle(sig, OnStopSignal, SA_RESTART);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) Handle(sig, OnJobSignal, SA_RESTART);
  for (int sig : kCrashSignals) Handle(sig, OnCrash, SA_RESETHAND | SA_NODEFER);
  // A write past the file size limit then fails with EFBIG, a write fault,
  // instead of killing the program with its terminal raw.
  Handle(SIGXFSZ, SIG_IGN, 0);
  // A blocked signal stays blocked across exec, and some job runners and
  // wrappers start their children so; the program relies on these.
  sigset_t wanted;
  sigemptyset(&wanted);
  for (int sig : kStopSignals) sigaddset(&wanted, sig);
  for (int sig : kCrashSignals) sigaddset(&wanted, sig);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&wanted, sig);
  sigprocmask(SIG_UNBLOCK, &wanted, nullptr);
  InstallFatalErrorHandlers();
}

int SignalWakeFd() { return wakePipe[0]; }

void SetTerminalSignalHooks(const TerminalSignalHooks& h) { hooks = h; }

void EndBySignal(int sig) {
  RestoreTerminalNow();
  EndProgram(128 + sig);
}

void CheckForSignal() {
  if (!signalCame) return;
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
