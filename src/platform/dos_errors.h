// The DOS error numbers the program reports, and the one mapping from the
// system's errno to them.
#pragma once

#include "platform/paths.h"

namespace nodapex {

// DOS error numbers the program reports.
enum DosError : int {
  dosOk = 0,
  dosFileNotFound = 2,
  dosPathNotFound = 3,
  dosTooManyOpenFiles = 4,
  dosAccessDenied = 5,
  dosNoMoreFiles = 18,
  dosReadFault = 100,
  dosWriteFault = 101,
  dosWriteProtected = 150,
};

// The operation a fatal report names.
enum class IoOp { Open, Create, Read, Write, Close };

// Not an errno: the cause given when a file to be read is a FIFO or a device,
// which DOS denied access to.
constexpr int kNotRegularFile = -1;

// The DOS error number for a failed operation on `path` with the given errno.
int DosErrorFromErrno(int err, IoOp op, const NativePath& path);

}  // namespace nodapex
