#include "platform/scan_directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/signals.h"
#include "platform/system_calls.h"

namespace nodapex {

namespace {

// How many entries pass between two looks at the stop signals.
constexpr unsigned kSignalInterval = 1024;

}  // namespace

struct DirectoryScan::Stream {
  DIR* dir;
};

DirectoryScan::DirectoryScan(const NativePath& dir) {
  DIR* d;
  // Opening may be interrupted by a signal: that is no missing directory.
  do {
    d = sys::opendir(dir.empty() ? "." : dir.c_str());
  } while (!d && errno == EINTR);
  if (d)
    stream_.reset(new Stream{d});
  else
    error_ = errno;
}

DirectoryScan::~DirectoryScan() {
  if (stream_) sys::closedir(stream_->dir);  // nothing was written: nothing to report
}

bool DirectoryScan::Next() {
  if (!stream_) return false;
  while (true) {
    errno = 0;
    dirent* entry = sys::readdir(stream_->dir);
    if (!entry) {
      error_ = errno;
      return false;
    }
    if (++count_ % kSignalInterval == 0) CheckForSignal();
    const char* n = entry->d_name;
    if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
    name_ = n;
    type_ = entry->d_type;
    return true;
  }
}

bool DirectoryScan::IsRegularFile() const {
  if (type_ == DT_REG) return true;
  if (type_ != DT_LNK && type_ != DT_UNKNOWN) return false;
  struct stat st;
  // The name is the directory entry's own, ended by a byte 0.
  return sys::fstatat(dirfd(stream_->dir), name_.data(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace nodapex
