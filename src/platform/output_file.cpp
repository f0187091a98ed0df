// The one way a file is written: a hidden temporary file beside the target,
// put in place only when complete.

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/dos.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/spool_files.h"
#include "platform/system_calls.h"

namespace nodapex {

namespace {

// Unfinished output files, kept in plain arrays so a signal handler can remove them.
constexpr int kTempSlots = 8;
char tempPaths[kTempSlots][PATH_MAX];
volatile sig_atomic_t tempUsed[kTempSlots];

int RegisterTemp(const std::string& path) {
  for (int i = 0; i < kTempSlots; ++i) {
    if (!tempUsed[i]) {
      std::snprintf(tempPaths[i], PATH_MAX, "%s", path.c_str());
      tempUsed[i] = 1;
      return i;
    }
  }
  return -1;
}

void ReleaseTemp(int slot) {
  if (slot >= 0) tempUsed[slot] = 0;
}

// Creates the file `path` names with its last six "X" made unique, as mkstemp
// does, and sets `path` to its name: the descriptor, or -1 with errno set.
int MakeTemporary(std::string& path) {
  const std::string pattern = path;
  int fd;
  do {
    path = pattern;
    fd = sys::mkostemp(path.data(), O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens `path`, going on when a signal interrupts: the descriptor or -1.
int OpenFile(const NativePath& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = sys::open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The permissions of a file that is new: those the user's umask leaves.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A flush that only tells that the file system cannot flush this file.
bool CannotSync(int err) { return err == EINVAL || err == EROFS; }

}  // namespace

int RegisterTemporaryFile(const std::string& path) { return RegisterTemp(path); }

void ReleaseTemporaryFile(int slot) { ReleaseTemp(slot); }

void RemoveTemporaryFiles() {
  for (int i = 0; i < kTempSlots; ++i) {
    if (tempUsed[i]) {
      sys::unlink(tempPaths[i]);
      tempUsed[i] = 0;
    }
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) CloseDescriptor(fd_);
  if (!temp_.empty()) sys::unlink(temp_.c_str());
  ReleaseTemp(slot_);
}

void OutputFile::Create(const Text& name) { Create(ResolveName(name), name); }

void OutputFile::Create(const NativePath& path, const Text& name, const ReplaceOptions& options) {
  name_ = name;
  target_ = path;
  struct stat st = {};
  bool replacing;
  if (options.followLink) {
    std::string real = RealPath(path);
    if (real.empty()) Fail(IoOp::Open, errno);
    target_ = NativePath(real);
    if (sys::stat(target_.c_str(), &st) != 0) Fail(IoOp::Open, errno);
    replacing = true;
  } else {
    // Only a file at this very name keeps its permissions; a link or
    // anything else is replaced by a new file.
    bool there = sys::lstat(target_.c_str(), &st) == 0;
    // DOS could not create a file over a directory.
    if (there && S_ISDIR(st.st_mode)) Fail(IoOp::Create, EISDIR);
    replacing = there && S_ISREG(st.st_mode);
  }
  // Nor over a read-only file: one without any write permission bit is
  // read-only for every user, root too, as the DOS attribute was.
  if (replacing && ((st.st_mode & 0222) == 0 ||
                    (sys::access(target_.c_str(), W_OK) != 0 && errno == EACCES)))
    Fail(IoOp::Create, EACCES);
  mode_ = replacing ? st.st_mode & (options.keepSpecialBits ? 07777 : 0777) : NewFileMode();
  keepOwner_ = replacing && options.keepOwner;
  owner_ = st.st_uid;
  group_ = st.st_gid;
  if (options.giveOwner && !keepOwner_) {
    keepOwner_ = true;
    owner_ = options.owner;
    group_ = options.group;
  }

  temp_ = (target_.Parent() / ("." + std::string(target_.Name()) + ".XXXXXX")).str();
  fd_ = MakeTemporary(temp_);
  if (fd_ < 0) {
    temp_.clear();
    // mkstemp reports a missing directory as such; DOS said "path not found".
    Fail(IoOp::Create, errno);
  }
  slot_ = RegisterTemp(temp_);
  buffer_.clear();
}

void OutputFile::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = sys::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(IoOp::Write, errno);
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void OutputFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= 8192) Flush();
}

void OutputFile::WriteLine(const Text& line) {
  Write(line.str());
  Write("\r\n");
}

void OutputFile::FinishWriting() {
  if (fd_ < 0) return;
  Flush();
  // The owner and the permission bits after the last write: a write by anyone
  // but root clears the set-user-ID and set-group-ID bits, and so does a
  // change of owner. A file system that keeps no owners or modes (FAT, some
  // network mounts) refuses them with EPERM, which is no failure here.
  if (keepOwner_ && sys::fchown(fd_, owner_, group_) != 0) {
    if (errno != EPERM) Fail(IoOp::Write, errno);
    // Not allowed to give the file away: at least its group, where allowed.
    if (sys::fchown(fd_, static_cast<uid_t>(-1), group_) != 0 && errno != EPERM)
      Fail(IoOp::Write, errno);
  }
  if (sys::fchmod(fd_, mode_) != 0 && errno != EPERM) Fail(IoOp::Write, errno);
  if (sys::fsync(fd_) != 0 && !CannotSync(errno)) Fail(IoOp::Write, errno);
  int rc = CloseDescriptor(fd_);
  fd_ = -1;
  if (rc != 0) Fail(IoOp::Close, errno);
}

void OutputFile::Close() {
  FinishWriting();
  if (temp_.empty()) return;
  if (sys::rename(temp_.c_str(), target_.c_str()) != 0) Fail(IoOp::Close, errno);
  Placed(target_);
}

bool OutputFile::CloseAsNew(const Text& name) {
  name_ = name;
  // A name taken in another case resolves to that entry, so the refusal to
  // replace covers it too.
  return PlaceAsNew(ResolveName(name));
}

bool OutputFile::CloseAsNew(const NativePath& dir, std::string_view entry, const Text& name) {
  name_ = name;
  return PlaceAsNew(FindEntry(dir, entry));
}

bool OutputFile::PlaceAsNew(const NativePath& target) {
  FinishWriting();
  if (temp_.empty()) return false;
  // One step that never replaces, where the file system has it.
  if (sys::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    Placed(target);
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) Fail(IoOp::Create, errno, target);
  // A link refuses a taken name as well; the temporary name goes after it,
  // or the message would stay in the directory under a second, hidden name.
  if (sys::link(temp_.c_str(), target.c_str()) == 0) {
    if (sys::unlink(temp_.c_str()) != 0) Fail(IoOp::Close, errno, target);
    Placed(target);
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) Fail(IoOp::Create, errno, target);
  // A file system without hard links (a FAT mount, some network ones) and
  // without a rename that refuses: the name is claimed first with an
  // exclusive create, then the file renamed over it.
  int fd = OpenFile(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    Fail(IoOp::Create, errno, target);
  }
  if (CloseDescriptor(fd) != 0 || sys::rename(temp_.c_str(), target.c_str()) != 0) {
    int err = errno;
    sys::unlink(target.c_str());
    Fail(IoOp::Close, err, target);
  }
  Placed(target);
  return true;
}

void OutputFile::Placed(const NativePath& target) {
  temp_.clear();
  ReleaseTemp(slot_);
  slot_ = -1;
  target_ = target;
  // Makes the new name durable: without it a crash can lose it although the
  // file's data is on disk. A directory that cannot be opened for reading is
  // left as it is.
  NativePath dir = target_.Parent();
  int fd = OpenFile(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  if (sys::fsync(fd) != 0 && !CannotSync(errno)) {
    int err = errno;
    CloseDescriptor(fd);
    Fail(IoOp::Close, err, dir);
  }
  if (CloseDescriptor(fd) != 0) Fail(IoOp::Close, errno, dir);
}

void OutputFile::Fail(IoOp op, int err, const NativePath& target) {
  FatalIoError(op, name_, target, err);
}

void RequireWritableCurrentDirectory() {
  std::string temp = "./.nodapex.XXXXXX";
  int fd = MakeTemporary(temp);
  int err = fd < 0 ? errno : 0;
  if (fd >= 0) {
    int slot = RegisterTemp(temp);
    if (CloseDescriptor(fd) != 0) err = errno;
    if (sys::unlink(temp.c_str()) == 0)
      ReleaseTemp(slot);  // else the end of the program tries once more
    else if (err == 0)
      err = errno;
  }
  if (err == 0) return;
  // Named as a sysop knows it: the directory, never the temporary file.
  std::string dir = CurrentNativeDirectory();
  if (dir.empty()) dir = ".";
  FatalIoError(IoFailure{DosErrorFromErrno(err, IoOp::Create, temp),
                         "create " + TextFromNative(dir), err, dir});
}

}  // namespace nodapex
