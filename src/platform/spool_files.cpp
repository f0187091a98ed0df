#include "platform/spool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptors.h"
#include "platform/dos_errors.h"
#include "platform/program_end.h"
#include "platform/signals.h"
#include "platform/system_calls.h"

namespace nodapex {

namespace {

// Gives the open file `fd` to `owner`, if any, as far as the system allows.
int GiveTo(int fd, const std::optional<FileOwner>& owner) {
  return owner ? GiveDescriptorTo(fd, owner->user, owner->group) : 0;
}

}  // namespace

std::string FileIdentity(const NativePath& path) {
  struct stat st;
  if (sys::stat(path.c_str(), &st) != 0) return std::string();
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

bool CanCreateFilesIn(const NativePath& dir) {
  struct stat st;
  return sys::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         sys::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool PathExists(const NativePath& path) {
  struct stat st;
  return sys::lstat(path.c_str(), &st) == 0;
}

std::optional<FileOwner> OwnerOf(const NativePath& path) {
  struct stat st;
  if (sys::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileOwner{st.st_uid, st.st_gid};
}

bool MakeDirectory(const NativePath& dir, const Text& name, const std::optional<FileOwner>& owner) {
  if (sys::mkdir(dir.c_str(), 0777) != 0) {
    int err = errno;
    struct stat st;
    if (err != EEXIST) FatalIoError(IoOp::Create, name, dir, err);
    // What is there must be a directory of its own: a link could lead the
    // files made below it anywhere.
    if (sys::lstat(dir.c_str(), &st) != 0) FatalIoError(IoOp::Create, name, dir, errno);
    if (!S_ISDIR(st.st_mode)) FatalIoError(IoOp::Create, name, dir, ENOTDIR);
    return false;
  }
  int fd = OpenDescriptor(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) FatalIoError(IoOp::Create, name, dir, errno);
  int err = GiveTo(fd, owner);
  if (CloseDescriptor(fd) != 0 && err == 0) err = errno;
  if (err != 0) FatalIoError(IoOp::Create, name, dir, err);
  return true;
}

bool ReadFileHere(const NativePath& path, const Text& name, std::size_t limit, std::string& bytes) {
  bytes.clear();
  int fd = OpenDescriptor(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0 && errno == ENOENT) return false;
  if (fd < 0) FatalIoError(IoOp::Open, name, path, errno);
  struct stat st;
  int err = 0;
  if (sys::fstat(fd, &st) != 0)
    err = errno;
  else if (!S_ISREG(st.st_mode))
    err = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  if (err != 0) {
    CloseDescriptor(fd);
    FatalIoError(IoOp::Open, name, path, err);
  }
  char block[8192];
  while (true) {
    CheckForSignal();
    ssize_t n = sys::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) break;
    err = n < 0 ? errno : bytes.size() + static_cast<std::size_t>(n) > limit ? EFBIG : 0;
    if (err != 0) {
      CloseDescriptor(fd);
      FatalIoError(IoOp::Read, name, path, err);
    }
    bytes.append(block, static_cast<std::size_t>(n));
  }
  if (CloseDescriptor(fd) != 0) FatalIoError(IoOp::Close, name, path, errno);
  return true;
}

int BusyFlag::Create(const NativePath& path, const std::optional<FileOwner>& owner) {
  Remove();
  int fd = OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  path_ = path;
  held_ = true;
  slot_ = RegisterTemporaryFile(path);
  int err = GiveTo(fd, owner);
  if (CloseDescriptor(fd) != 0 && err == 0) err = errno;
  if (err != 0) Remove();
  return err;
}

void BusyFlag::Remove() {
  if (!held_) return;
  if (sys::unlink(path_.c_str()) == 0 || errno == ENOENT) ReleaseTemporaryFile(slot_);
  slot_ = -1;
  held_ = false;
}

}  // namespace nodapex
