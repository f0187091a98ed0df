#include "platform/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/descriptors.h"
#include "platform/dos.h"
#include "platform/names.h"
#include "platform/program_end.h"
#include "platform/system_calls.h"

namespace nodapex {

namespace {

// Creates the file `pattern` names with its last six "X" made unique, as
// mkstemp does, and sets `made` to its path: the descriptor, or -1 with errno
// set.
int MakeTemporary(const NativePath& pattern, NativePath& made) {
  std::string path;
  int fd;
  do {
    path = pattern.str();
    fd = sys::mkostemp(path.data(), O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  made = NativePath(std::move(path));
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

OutputFile::~OutputFile() {
  if (fd_ >= 0) CloseDescriptor(fd_);
  if (!temp_.empty()) sys::unlink(temp_.c_str());
  ReleaseTemporaryFile(slot_);
}

void OutputFile::Create(const Text& name) { Create(ResolveName(name), name); }

void OutputFile::Create(const NativePath& path, const Text& name, const ReplaceOptions& options) {
  name_ = name;
  target_ = path;
  struct stat st = {};
  bool replacing;
  if (options.followLink) {
    NativePath real = RealPath(path);
    if (real.empty()) Fail(IoOp::Open, errno);
    target_ = real;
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

  fd_ = MakeTemporary(target_.Parent() / ("." + std::string(target_.Name()) + ".XXXXXX"), temp_);
  if (fd_ < 0) {
    temp_ = NativePath();
    // mkstemp reports a missing directory as such; DOS said "path not found".
    Fail(IoOp::Create, errno);
  }
  slot_ = RegisterTemporaryFile(temp_);
  buffer_.clear();
}

void OutputFile::Flush() {
  if (WriteDescriptor(fd_, buffer_) != 0) Fail(IoOp::Write, errno);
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
  if (keepOwner_) {
    if (int err = GiveDescriptorTo(fd_, owner_, group_); err != 0) Fail(IoOp::Write, err);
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

bool OutputFile::CloseAsNew(const NativePath& dir, std::string_view entry, const Text& name) {
  name_ = name;
  // A name taken in another case is found as that entry, so the refusal to
  // replace covers it too.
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
  int fd = OpenDescriptor(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
  temp_ = NativePath();
  ReleaseTemporaryFile(slot_);
  slot_ = -1;
  target_ = target;
  // Makes the new name durable: without it a crash can lose it although the
  // file's data is on disk. A directory that cannot be opened for reading is
  // left as it is.
  NativePath dir = target_.Parent();
  int fd = OpenDescriptor(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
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
  NativePath temp;
  int fd = MakeTemporary(NativePath("./.nodapex.XXXXXX"), temp);
  int err = fd < 0 ? errno : 0;
  if (fd >= 0) {
    int slot = RegisterTemporaryFile(temp);
    if (CloseDescriptor(fd) != 0) err = errno;
    if (sys::unlink(temp.c_str()) == 0)
      ReleaseTemporaryFile(slot);  // else the end of the program tries once more
    else if (err == 0)
      err = errno;
  }
  if (err == 0) return;
  // Named as a sysop knows it: the directory, never the temporary file.
  NativePath dir = CurrentNativeDirectory();
  if (dir.empty()) dir = NativePath(".");
  FatalIoError(IoFailure{DosErrorFromErrno(err, IoOp::Create, temp),
                         "create " + TextFromNative(dir.str()), err, dir});
}

void WriteStandardOutput(std::string_view text) {
  auto fail = [] {
    FatalIoError(IoOp::Write, "standard output", NativePath("standard output"), errno);
  };
  if (std::fflush(stdout) != 0) fail();
  // Straight to the descriptor: a write a signal cuts short goes on where it
  // stopped, which the C library's buffer cannot tell.
  if (WriteDescriptor(STDOUT_FILENO, text) != 0) fail();
}

}  // namespace nodapex
