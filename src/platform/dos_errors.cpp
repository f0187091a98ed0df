#include "platform/dos_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/system_calls.h"

namespace nodapex {

int DosErrorFromErrno(int err, IoOp op, const NativePath& path) {
  switch (err) {
    case ENOENT: {
      struct stat st;
      // DOS told a missing file from a missing directory; a directory removed
      // while it was current still answers stat, with no link left to it.
      if (op == IoOp::Open || op == IoOp::Create)
        return sys::stat(path.Parent().c_str(), &st) == 0 && st.st_nlink > 0 ? dosFileNotFound
                                                                              : dosPathNotFound;
      return op == IoOp::Read ? dosReadFault : dosWriteFault;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
      return dosPathNotFound;
    case EMFILE:
    case ENFILE:
      return dosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case kNotRegularFile:
      return dosAccessDenied;
    case EROFS:
      return dosWriteProtected;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return dosWriteFault;
    default:
      return op == IoOp::Read || op == IoOp::Open ? dosReadFault : dosWriteFault;
  }
}

}  // namespace nodapex
