#include "platform/scan_directory.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/dos.h"
#include "platform/signals.h"

namespace nodapex {

namespace {

// How many entries pass between two looks at the stop signals.
constexpr unsigned kSignalInterval = 1024;

}  // namespace

DirectoryScan::DirectoryScan(const Text& dir) {
  std::string path = dir.empty() ? std::string(".") : ResolveName(dir);
  dir_ = opendir(path.c_str());
}

DirectoryScan::~DirectoryScan() {
  if (dir_) closedir(dir_);
}

bool DirectoryScan::Next() {
  if (!dir_) return false;
  while ((entry_ = readdir(dir_)) != nullptr) {
    if (++count_ % kSignalInterval == 0) CheckForSignal();
    const char* n = entry_->d_name;
    if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
    return true;
  }
  return false;
}

bool DirectoryScan::IsRegularFile() const {
  if (entry_->d_type == DT_REG) return true;
  if (entry_->d_type != DT_LNK && entry_->d_type != DT_UNKNOWN) return false;
  struct stat st;
  return fstatat(dirfd(dir_), entry_->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace nodapex
