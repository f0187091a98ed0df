#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"

namespace nodapex {

namespace {

// Unfinished output files, kept in plain arrays so a signal handler can remove them.
constexpr int kTempSlots = 8;
char tempPaths[kTempSlots][PATH_MAX];
volatile sig_atomic_t tempUsed[kTempSlots];

void (*terminalRestorer)() = nullptr;
volatile sig_atomic_t terminalRestored = 0;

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

}  // namespace

void RemoveTemporaryFiles() {
  for (int i = 0; i < kTempSlots; ++i) {
    if (tempUsed[i]) {
      unlink(tempPaths[i]);
      tempUsed[i] = 0;
    }
  }
}

namespace {


std::string ParentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a rename in `dir` durable: without it a crash can lose the new name
// although the file's data is on disk. A directory that cannot be opened for
// reading is left as it is.
void SyncDirectory(const std::string& dir, const Text& name) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    int err = errno;
    ::close(fd);
    FatalIoError(DosErrorFromErrno(err, IoOp::Close, dir), "close " + name);
  }
  ::close(fd);
}

enum class Placed { Done, Taken, Failed };

// Puts `temp` at `target` unless that name is taken, where link() cannot be
// used: a rename that refuses to replace, or where even that is not known,
// the name claimed first with an exclusive create and then renamed over.
Placed PutInPlaceWithoutLink(const std::string& temp, const std::string& target) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return Placed::Done;
  if (errno == EEXIST) return Placed::Taken;
  if (errno != EINVAL && errno != ENOSYS) return Placed::Failed;
  int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? Placed::Taken : Placed::Failed;
  ::close(fd);
  if (rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    unlink(target.c_str());
    errno = err;
    return Placed::Failed;
  }
  return Placed::Done;
}

}  // namespace

int DosErrorFromErrno(int err, IoOp op, const std::string& path) {
  switch (err) {
    case ENOENT: {
      struct stat st;
      // DOS told a missing file from a missing directory; a directory removed
      // while it was current still answers stat, with no link left to it.
      if (op == IoOp::Open || op == IoOp::Create)
        return stat(ParentOf(path).c_str(), &st) == 0 && st.st_nlink > 0 ? dosFileNotFound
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

static void (*endProgramHandler)(int) = nullptr;

void SetEndProgramHandler(void (*handler)(int code)) { endProgramHandler = handler; }

void EndProgram(int code) {
  RemoveTemporaryFiles();
  if (endProgramHandler) endProgramHandler(code);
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

void FatalIoError(int code, const Text& place) {
  RestoreTerminalNow();
  RemoveTemporaryFiles();
  std::string msg = "Runtime error " + std::to_string(code) + " at " + NativeName(place) + ".\n";
  std::fflush(stdout);
  ssize_t ignored = write(2, msg.data(), msg.size());
  (void)ignored;
  std::exit(code);
}


int OpenForReading(const Text& name) { return OpenNativeForReading(ResolveName(name)); }

int OpenNativeForReading(const std::string& path) {
  // Without blocking: opening a FIFO for reading would wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A directory, FIFO or device is no file to read: DOS denied access to it.
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

long ReadBlock(int fd, char* into, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, into, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

// ---- TextFileReader ----

TextFileReader::~TextFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextFileReader::TryOpen(const Text& name, std::size_t bufferSize, bool ctrlZEnds) {
  name_ = name;
  fd_ = OpenForReading(name);
  if (fd_ < 0) return false;
  buffer_.assign(bufferSize ? bufferSize : 1, '\0');
  pos_ = end_ = 0;
  ctrlZEnds_ = ctrlZEnds;
  atEnd_ = false;
  failed_ = false;
  tolerant_ = true;
  return true;
}

void TextFileReader::Open(const Text& name, std::size_t bufferSize, bool ctrlZEnds) {
  bool opened = TryOpen(name, bufferSize, ctrlZEnds);
  tolerant_ = false;
  if (!opened) {
    int err = errno;  // before the name is looked up again, which may change it
    FatalIoError(DosErrorFromErrno(err, IoOp::Open, ResolveName(name)), "open " + name);
  }
}

std::uint64_t TextFileReader::Size() const {
  struct stat st;
  return fd_ >= 0 && fstat(fd_, &st) == 0 && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

bool TextFileReader::Fill() {
  if (atEnd_ || fd_ < 0) return false;
  long n = ReadBlock(fd_, buffer_.data(), buffer_.size());
  if (n < 0) {
    // A file opened with TryOpen reports the failure instead of ending the program.
    if (!tolerant_) FatalIoError(DosErrorFromErrno(errno, IoOp::Read, ""), "read " + name_);
    failed_ = true;
    atEnd_ = true;
    return false;
  }
  if (n == 0) {
    atEnd_ = true;
    return false;
  }
  pos_ = 0;
  end_ = static_cast<std::size_t>(n);
  return true;
}

int TextFileReader::ReadByte() {
  if (pos_ >= end_ && !Fill()) return -1;
  int c = static_cast<unsigned char>(buffer_[pos_++]);
  if (c == 26 && ctrlZEnds_) {
    atEnd_ = true;
    pos_ = end_ = 0;
    return -1;
  }
  return c;
}

bool TextFileReader::ReadLine(std::string& line, std::size_t maxLength) {
  line.clear();
  int c = ReadByte();
  if (c < 0) return false;
  while (c >= 0) {
    if (c == '\n') break;
    if (c == '\r') {
      // A line feed after a carriage return belongs to the same line end.
      if (pos_ >= end_) Fill();
      if (pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
      break;
    }
    if (line.size() < maxLength) line += static_cast<char>(c);
    c = ReadByte();
  }
  return true;
}

bool TextFileReader::ReadLine(Text& line, std::size_t maxLength) {
  std::string s;
  bool ok = ReadLine(s, maxLength < Text::kMaxLength ? maxLength : Text::kMaxLength);
  line = s;
  return ok;
}

void TextFileReader::Close() {
  if (fd_ < 0) return;
  int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) FatalIoError(DosErrorFromErrno(errno, IoOp::Close, ""), "close " + name_);
}

// ---- OutputFile ----

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
  ReleaseTemp(slot_);
}

void OutputFile::Create(const Text& name) {
  name_ = name;
  target_ = ResolveName(name);
  // DOS could not create a file over a directory or a read-only file.
  struct stat existing;
  if (lstat(target_.c_str(), &existing) == 0 &&
      (S_ISDIR(existing.st_mode) ||
       (S_ISREG(existing.st_mode) && access(target_.c_str(), W_OK) != 0 && errno == EACCES)))
    FatalIoError(dosAccessDenied, "create " + name);
  std::string dir = ParentOf(target_);
  std::string pattern = (dir == "/" ? "" : dir) + "/." + BaseOf(target_) + ".XXXXXX";
  std::string buf = pattern;
  fd_ = mkstemp(buf.data());
  if (fd_ < 0) {
    int err = errno;
    // mkstemp reports a missing directory as such; DOS said "path not found".
    FatalIoError(DosErrorFromErrno(err, IoOp::Create, target_), "create " + name);
  }
  fcntl(fd_, F_SETFD, FD_CLOEXEC);
  temp_ = buf;
  slot_ = RegisterTemp(temp_);
  buffer_.clear();
  // A replaced file keeps its permission bits, but only a file at this very
  // name, and never set-uid, set-gid or sticky; a link or anything else is
  // replaced by a new file with the permissions of any new file.
  struct stat st;
  if (lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    fchmod(fd_, st.st_mode & 0777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
  }
}

void OutputFile::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FatalIoError(DosErrorFromErrno(errno, IoOp::Write, target_), "write " + name_);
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
  if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
    FatalIoError(DosErrorFromErrno(errno, IoOp::Write, target_), "write " + name_);
  int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) FatalIoError(DosErrorFromErrno(errno, IoOp::Close, target_), "close " + name_);
}

void OutputFile::Close() {
  FinishWriting();
  if (temp_.empty()) return;
  if (rename(temp_.c_str(), target_.c_str()) != 0)
    FatalIoError(DosErrorFromErrno(errno, IoOp::Close, target_), "close " + name_);
  temp_.clear();
  ReleaseTemp(slot_);
  slot_ = -1;
  SyncDirectory(ParentOf(target_), name_);
}

bool OutputFile::CloseAsNew(const Text& name) {
  FinishWriting();
  if (temp_.empty()) return false;
  // A name taken in another case resolves to that entry, so the refusal to
  // replace below covers it too; link() refuses, where rename() would replace.
  std::string target = ResolveName(name);
  if (link(temp_.c_str(), target.c_str()) == 0) {
    unlink(temp_.c_str());
  } else {
    int err = errno;
    if (err == EEXIST) return false;
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS)
      FatalIoError(DosErrorFromErrno(err, IoOp::Create, target), "create " + name);
    // A file system without hard links (a FAT mount, some network ones).
    switch (PutInPlaceWithoutLink(temp_, target)) {
      case Placed::Done: break;
      case Placed::Taken: return false;
      case Placed::Failed:
        FatalIoError(DosErrorFromErrno(errno, IoOp::Create, target), "create " + name);
    }
  }
  temp_.clear();
  ReleaseTemp(slot_);
  slot_ = -1;
  name_ = name;
  target_ = target;
  SyncDirectory(ParentOf(target_), name_);
  return true;
}

}  // namespace nodapex
