// The ends of the program: the fatal report of the DOS run time, the end
// itself, the function that gives the terminal back first, and the
// unfinished output files that every end removes.
#pragma once

#include <string>

#include "platform/dos_errors.h"
#include "platform/paths.h"
#include "text/text.h"

namespace nodapex {

// What the fatal report says: "Runtime error `code` at `place`.", and, when
// the cause is a system error, "nodapex: `name`: " and the system's text for
// `cause` on a second line, or else "nodapex: " and the advice.
struct IoFailure {
  int code;          // the DOS error number, also the exit code
  Text place;        // the operation and the file as the program names it
  int cause = 0;     // errno (or kNotRegularFile); 0 when no system error is behind it
  NativePath name;   // the native name the failed operation used
  // When not empty, the second line in place of a system cause: "nodapex: "
  // and this, telling the user what to do instead.
  std::string advice = {};
};

// Ends the program with the report on standard error and exit code N, after
// the terminal is restored and unfinished output files removed. This is the
// one end of every failed file operation.
[[noreturn]] void FatalIoError(const IoFailure& failure);
// The report without a system cause.
[[noreturn]] void FatalIoError(int code, const Text& place);
// The report for operation `op` on the file the program names `name`, found
// at `path`, failed with errno `err`: the DOS number and the place from them.
[[noreturn]] void FatalIoError(IoOp op, const Text& name, const NativePath& path, int err);

// Running out of memory ends the program with "Runtime error 203 at allocate
// memory." and exit code 203, an exception that nothing caught with "Runtime
// error 217 at unhandled exception." and 217, each after the terminal is
// restored. InstallSignalHandlers installs these too.
void InstallFatalErrorHandlers();

// Ends the program with `code`, after the closing notes (tests replace the
// ending with one that throws, before the notes).
[[noreturn]] void EndProgram(int code);
void SetEndProgramHandler(void (*handler)(int code));

// The function that gives the terminal back before a fatal report or a signal.
void SetTerminalRestorer(void (*restore)());
// Restores the terminal (once) through the installed function.
void RestoreTerminalNow();

// Notes `path` as an output file not yet complete, which every end of the
// program removes until it is released: the slot it takes, or -1 when none
// is free.
int RegisterTemporaryFile(const NativePath& path);
// Forgets the file in `slot` (-1 is none): it was put in place or removed.
void ReleaseTemporaryFile(int slot);
// Removes the unfinished output files (safe in a signal handler).
void RemoveTemporaryFiles();

}  // namespace nodapex
