#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/files.h"

namespace nodapex {

namespace {

void OnSignal(int sig) {
  RestoreTerminalNow();
  RemoveTemporaryFiles();
  _exit(128 + sig);
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnSignal;
  // One of them while another is handled (a hang-up is often followed by a
  // terminate) waits, so the terminal is restored once and whole.
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&sa.sa_mask, sig);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A blocked signal stays blocked across exec, and some job runners and
  // wrappers start their children so; the program relies on these.
  sigset_t wanted;
  sigemptyset(&wanted);
  for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGWINCH}) sigaddset(&wanted, sig);
  sigprocmask(SIG_UNBLOCK, &wanted, nullptr);
}

void CheckForSignal() {}

}  // namespace nodapex
