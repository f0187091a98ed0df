#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/closing_notes.h"
#include "platform/dos.h"
#include "platform/signals.h"
#include "platform/system_calls.h"

namespace nodapex {

namespace {

void (*terminalRestorer)() = nullptr;
volatile sig_atomic_t terminalRestored = 0;
void (*endProgramHandler)(int) = nullptr;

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

}  // namespace

// The operation settles what errno leaves open. ENOENT on opening "/data/a.txt" gives 2 when
// "/data" exists and 3 when it does not, while an errno not listed, such as EIO, gives 100 for a
// read or open and 101 for the rest.
int DosErrorFromErrno(int err, IoOp op, const std::string& path) {
  switch (err) {
    case ENOENT: {
      struct stat st;
      // DOS told a missing file from a missing directory; a directory removed
      // while it was current still answers stat, with no link left to it.
      if (op == IoOp::Open || op == IoOp::Create)
        return sys::stat(NativePath(path).Parent().c_str(), &st) == 0 && st.st_nlink > 0
                   ? dosFileNotFound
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

void SetEndProgramHandler(void (*handler)(int code)) { endProgramHandler = handler; }

void EndProgram(int code) {
  RemoveTemporaryFiles();
  if (endProgramHandler) endProgramHandler(code);
  WriteClosingNotes(code == 0);
  std::fflush(stdout);
  std::exit(code);
}

// Clearing the flag arms the restorer again, so a newly installed function gets its own single
// run.
void SetTerminalRestorer(void (*restore)()) {
  terminalRestorer = restore;
  terminalRestored = 0;
}

void RestoreTerminalNow() {
  if (terminalRestorer && !terminalRestored) {
    // Set before the call, so a signal that arrives while the restorer runs cannot start it a
    // second time.
    terminalRestored = 1;
    terminalRestorer();
  }
}

void FatalIoError(const IoFailure& failure) {
  RestoreTerminalNow();
  RemoveTemporaryFiles();
  std::string msg =
      "Runtime error " + std::to_string(failure.code) + " at " + NativeName(failure.place) + ".\n";
  // Compared with 0 rather than tested for a positive value, because kNotRegularFile is -1 and has
  // a text too. A system cause wins over advice when both are given.
  if (failure.cause != 0)
    msg += "nodapex: " + PrintableName(failure.name) + ": " + CauseText(failure.cause) + "\n";
  else if (!failure.advice.empty())
    msg += "nodapex: " + PrintableName(failure.advice) + "\n";
  std::fflush(stdout);
  // Straight to the system, not through the table of calls: the report must
  // get out even while a test makes every write fail.
  ssize_t ignored = ::write(2, msg.data(), msg.size());
  (void)ignored;
  std::exit(failure.code);
}

void FatalIoError(int code, const Text& place) { FatalIoError(IoFailure{code, place, 0, {}}); }

void FatalIoError(IoOp op, const Text& name, const NativePath& path, int err) {
  FatalIoError(IoFailure{DosErrorFromErrno(err, op, path.str()), Text(VerbOf(op)) + " " + name, err,
                         path.str()});
}

// The flush makes a full disk or closed pipe show here, where it can be reported, and not at some
// later write or at exit.
void WriteStandardOutput(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    FatalIoError(IoOp::Write, "standard output", NativePath("standard output"), errno);
}

int CloseDescriptor(int fd) {
  if (sys::close(fd) == 0 || errno == EINTR) return 0;
  return -1;
}

// ---- InputFile ----

InputFile::~InputFile() {
  if (fd_ >= 0) CloseDescriptor(fd_);
}

bool InputFile::TryOpen(const NativePath& path, const Text& name) {
  if (fd_ >= 0) CloseDescriptor(fd_);
  path_ = path;
  name_ = name;
  // Without blocking: opening a FIFO for reading would wait for a writer.
  do {
    fd_ = sys::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) return false;
  struct stat st;
  // The checks look at the open descriptor, so they judge the very file that will be read even if
  // its name changes meanwhile. The cause is held in err because closing the descriptor may
  // overwrite errno, which is set again afterwards.
  int err = 0;
  if (sys::fstat(fd_, &st) != 0)
    err = errno;
  else if (!S_ISREG(st.st_mode))
    // A directory, FIFO or device is no file to read: DOS denied access to it.
    err = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  else if (int flags = sys::fcntl(fd_, F_GETFL, 0); flags < 0 || sys::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
    err = errno;
  if (err == 0) return true;
  CloseDescriptor(fd_);
  fd_ = -1;
  errno = err;
  return false;
}

void InputFile::Open(const NativePath& path, const Text& name) {
  if (!TryOpen(path, name)) Fail(IoOp::Open, errno);
}

long InputFile::Read(char* into, std::size_t size) {
  // Outside the retry loop: a signal that interrupts the read below only repeats it, and is acted
  // on at the next call.
  CheckForSignal();
  ssize_t n;
  do {
    n = sys::read(fd_, into, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

bool InputFile::ReadUpTo(std::size_t limit, std::string& bytes) {
  Outcome outcome = TryReadUpTo(limit, bytes);
  if (outcome == Outcome::Failed) Fail(IoOp::Read, errno);
  return outcome == Outcome::Whole;
}

InputFile::Outcome InputFile::TryReadUpTo(std::size_t limit, std::string& bytes) {
  // Straight into the result, in as few reads as the system allows: room
  // for the whole file within the limit and one byte more, which tells a
  // file past the limit (or one that grew meanwhile) from one that ended.
  std::size_t done = 0;
  // With a limit of 100, a 100-byte file gets 101 bytes of room; the next read returns 0 and the
  // file is whole. A 101-byte file fills the room and is too large, and its first 100 bytes are
  // kept.
  bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(Size(), limit)) + 1);
  while (true) {
    if (done == bytes.size()) {
      if (done > limit) {
        bytes.resize(limit);
        return Outcome::TooLarge;
      }
      // Reached only with size at most limit, so the buffer really grows. A read into no room
      // would return 0 and pass for the end of the file.
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    long n = Read(bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      bytes.resize(done);
      return n == 0 ? Outcome::Whole : Outcome::Failed;
    }
    done += static_cast<std::size_t>(n);
  }
}

std::uint64_t InputFile::Size() const {
  struct stat st;
  return fd_ >= 0 && sys::fstat(fd_, &st) == 0 && st.st_size > 0
             ? static_cast<std::uint64_t>(st.st_size)
             : 0;
}

void InputFile::Close() {
  if (fd_ < 0) return;
  int rc = CloseDescriptor(fd_);
  // Marked closed before a failure is reported, since the descriptor must not be closed twice.
  fd_ = -1;
  if (rc != 0) Fail(IoOp::Close, errno);
}

void InputFile::Fail(IoOp op, int err) const { FatalIoError(op, name_, path_, err); }

// ---- TextFileReader ----

void TextFileReader::Open(const Text& name, std::size_t bufferSize, bool ctrlZEnds) {
  Open(ResolveName(name), name, bufferSize, ctrlZEnds);
}

void TextFileReader::Open(const NativePath& path, const Text& name, std::size_t bufferSize,
                          bool ctrlZEnds) {
  file_.Open(path, name);
  // At least one byte, because a read of zero bytes would look like the end of the file.
  buffer_.assign(bufferSize ? bufferSize : 1, '\0');
  pos_ = end_ = 0;
  ctrlZEnds_ = ctrlZEnds;
  atEnd_ = false;
}

// Called when the buffer is used up. At the end pos_ and end_ stay equal, so later calls keep
// failing without another read.
bool TextFileReader::Fill() {
  if (atEnd_ || !file_.IsOpen()) return false;
  long n = file_.Read(buffer_.data(), buffer_.size());
  if (n < 0) file_.Fail(IoOp::Read, errno);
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
  // Through unsigned char, or byte 0xFF could turn into -1 and be taken for the end.
  int c = static_cast<unsigned char>(buffer_[pos_++]);
  if (c == 26 && ctrlZEnds_) {
    atEnd_ = true;
    // Drops what follows the Ctrl-Z in the buffer; atEnd_ keeps Fill from fetching more.
    pos_ = end_ = 0;
    return -1;
  }
  return c;
}

// A last line without a line end still counts: "AB", CR, LF, "C" gives "AB", then "C", then false.
bool TextFileReader::ReadLine(std::string& line, std::size_t maxLength) {
  line.clear();
  int c = ReadByte();
  if (c < 0) return false;
  while (c >= 0) {
    if (c == '\n') break;
    if (c == '\r') {
      // A line feed after a carriage return belongs to the same line end.
      if (pos_ >= end_) Fill();
      // The pair may be split between two blocks, hence the refill before this test; at the end of
      // the file there is no byte to look at.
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

void TextFileReader::Close() { file_.Close(); }

}  // namespace nodapex
