#include "platform/program_end.h"

#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "platform/closing_notes.h"
#include "platform/signals.h"
#include "platform/system_calls.h"
#include "text/cp437.h"

namespace nodapex {

namespace {

void (*terminalRestorer)() = nullptr;
volatile sig_atomic_t terminalRestored = 0;
void (*endProgramHandler)(int) = nullptr;

// Unfinished output files, kept in plain arrays so a signal handler can remove them.
constexpr int kTempSlots = 8;
char tempPaths[kTempSlots][PATH_MAX];
volatile sig_atomic_t tempUsed[kTempSlots];

const char* VerbOf(IoOp op) {
  switch (op) {
    case IoOp::Open: return "open";
    case IoOp::Create: return "create";
    case IoOp::Read: return "read";
    case IoOp::Write: return "write";
    case IoOp::Close: return "close";
  }
  return "";
}

const char* CauseText(int cause) {
  return cause == kNotRegularFile ? "Not a regular file" : std::strerror(cause);
}

// The report of the DOS run time, "Runtime error `code` at `place`.", and,
// when `detail` is not empty, "nodapex: " and it on a second line: written to
// standard error in one write once the terminal is restored and the
// unfinished output files are removed. Nothing here allocates, so it serves
// when memory ran out too.
void FatalReport(int code, std::string_view place, std::string_view detail) {
  BeginEnding();
  RestoreTerminalNow();
  RemoveTemporaryFiles();
  char number[16];
  std::to_chars_result digits = std::to_chars(number, number + sizeof number, code);
  auto piece = [](std::string_view s) {
    return iovec{const_cast<char*>(s.data()), s.size()};
  };
  iovec report[] = {
      piece("Runtime error "), piece(std::string_view(number, digits.ptr - number)),
      piece(" at "), piece(place), piece(".\n"),
      piece("nodapex: "), piece(detail), piece("\n"),
  };
  std::fflush(stdout);
  // Straight to the system, not through the table of calls: the report must
  // get out even while a test makes every write fail. A write that a signal
  // interrupted or cut short goes on where it stopped.
  iovec* pending = report;
  int count = detail.empty() ? 5 : 8;
  while (count > 0) {
    ssize_t n = ::writev(2, pending, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    auto left = static_cast<std::size_t>(n);
    for (; count > 0 && left >= pending->iov_len; ++pending, --count) left -= pending->iov_len;
    if (count > 0) {
      pending->iov_base = static_cast<char*>(pending->iov_base) + left;
      pending->iov_len -= left;
    }
  }
}

}  // namespace

void FatalIoError(const IoFailure& failure) {
  std::string detail;
  if (failure.cause != 0)
    detail = PrintableName(failure.name.str()) + ": " + CauseText(failure.cause);
  else if (!failure.advice.empty())
    detail = PrintableName(failure.advice);
  FatalReport(failure.code, Cp437ToUtf8(failure.place), detail);
  std::exit(failure.code);
}

void FatalIoError(int code, const Text& place) { FatalIoError(IoFailure{code, place, 0, {}}); }

void FatalIoError(IoOp op, const Text& name, const NativePath& path, int err) {
  FatalIoError(
      IoFailure{DosErrorFromErrno(err, op, path), Text(VerbOf(op)) + " " + name, err, path});
}

void InstallFatalErrorHandlers() {
  // Ended at once: what exit would run (the handlers and destructors of a
  // program out of memory) may need memory itself.
  std::set_new_handler([] {
    FatalReport(203, "allocate memory", {});
    _exit(203);
  });
  std::set_terminate([] {
    FatalReport(217, "unhandled exception", {});
    _exit(217);
  });
}

void SetEndProgramHandler(void (*handler)(int code)) { endProgramHandler = handler; }

void EndProgram(int code) {
  RemoveTemporaryFiles();
  if (endProgramHandler) endProgramHandler(code);
  WriteClosingNotes(code == 0);
  std::fflush(stdout);
  std::exit(code);
}

void SetTerminalRestorer(void (*restore)()) {
  terminalRestorer = restore;
  terminalRestored = 0;
}

void RestoreTerminalNow() {
  if (terminalRestorer && !terminalRestored) {
    terminalRestored = 1;
    terminalRestorer();
  }
}

int RegisterTemporaryFile(const NativePath& path) {
  for (int i = 0; i < kTempSlots; ++i) {
    if (!tempUsed[i]) {
      std::snprintf(tempPaths[i], PATH_MAX, "%s", path.c_str());
      tempUsed[i] = 1;
      return i;
    }
  }
  return -1;
}

void ReleaseTemporaryFile(int slot) {
  if (slot >= 0) tempUsed[slot] = 0;
}

void RemoveTemporaryFiles() {
  for (int i = 0; i < kTempSlots; ++i) {
    if (tempUsed[i]) {
      sys::unlink(tempPaths[i]);
      tempUsed[i] = 0;
    }
  }
}

}  // namespace nodapex
