#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/descriptors.h"
#include "platform/program_end.h"
#include "platform/signals.h"
#include "platform/system_calls.h"

namespace nodapex {

// ---- InputFile ----

InputFile::~InputFile() {
  if (fd_ >= 0) CloseDescriptor(fd_);
}

namespace {

// What TryOpen gives for what `st` describes when it is no regular file.
int NotRegularError(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
}

}  // namespace

bool InputFile::TryOpen(const NativePath& path, const Text& name, OpenRule rule) {
  if (fd_ >= 0) CloseDescriptor(fd_);
  fd_ = -1;
  path_ = path;
  name_ = name;
  const bool throughLinks = rule == OpenRule::ThroughLinks;
  // Looked at before it is opened: only a regular file is.
  struct stat st;
  if ((throughLinks ? sys::stat(path.c_str(), &st) : sys::lstat(path.c_str(), &st)) != 0) {
    int err = errno;
    // A link that leads nowhere (or round in a loop) leads to no regular file.
    const bool nowhere = err == ENOENT || err == ENOTDIR || err == ELOOP;
    if (throughLinks && nowhere && sys::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      err = kNotRegularFile;
    errno = err;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    // A directory, FIFO or device is no file to read: DOS denied access to it.
    errno = NotRegularError(st);
    return false;
  }
  // Without blocking, and never as a controlling terminal, should another
  // file take its place meanwhile: opening a FIFO for reading would wait for
  // a writer. A link put there meanwhile is not followed where none may be.
  const int noLink = throughLinks ? 0 : O_NOFOLLOW;
  fd_ = OpenDescriptor(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noLink, 0);
  if (fd_ < 0) {
    if (!throughLinks && errno == ELOOP) errno = kNotRegularFile;
    return false;
  }
  int err = 0;
  if (sys::fstat(fd_, &st) != 0)
    err = errno;
  else if (!S_ISREG(st.st_mode))
    err = NotRegularError(st);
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
  CheckForSignal();
  ssize_t n;
  do {
    n = sys::read(fd_, into, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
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
  fd_ = -1;
  if (rc != 0) Fail(IoOp::Close, errno);
}

void InputFile::Fail(IoOp op, int err) const { FatalIoError(op, name_, path_, err); }

namespace {

// Reads the rest of `file` into `bytes`, but no more than `limit` bytes.
// Straight into the result, in as few reads as the system allows: room for
// the whole file within the limit and one byte more, which tells a file past
// the limit (or one that grew meanwhile) from one that ended.
WholeFile ReadRest(InputFile& file, std::size_t limit, std::string& bytes) {
  std::size_t done = 0;
  bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), limit)) + 1);
  while (true) {
    if (done == bytes.size()) {
      if (done > limit) {
        bytes.resize(limit);
        return WholeFile::TooLarge;
      }
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    long n = file.Read(bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      bytes.resize(done);
      return n == 0 ? WholeFile::Read : WholeFile::Failed;
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

WholeFile ReadWholeFile(const NativePath& path, const Text& name, std::size_t limit,
                        std::string& bytes, WholeFileFailure failure) {
  bytes.clear();
  InputFile file;
  if (!file.TryOpen(path, name)) {
    if (failure == WholeFileFailure::Fatal && !NoRegularFile(errno)) file.Fail(IoOp::Open, errno);
    return WholeFile::NotOpened;
  }
  WholeFile read = ReadRest(file, limit, bytes);
  if (failure == WholeFileFailure::PassedOver) {
    // The file is closed as it goes, without a report.
    if (read != WholeFile::Read) bytes.clear();
    return read;
  }
  if (read == WholeFile::Failed) file.Fail(IoOp::Read, errno);
  file.Close();
  return read;
}

// ---- TextFileReader ----

namespace {

// How much of a text file is read at a time.
constexpr std::size_t kTextBlock = 4096;

}  // namespace

void TextFileReader::Start(std::size_t limit) {
  buffer_.assign(kTextBlock, '\0');
  pos_ = end_ = 0;
  lines_ = LineSplitter(false);
  limit_ = limit;
  taken_ = 0;
  atEnd_ = cut_ = false;
}

void TextFileReader::Open(const NativePath& path, const Text& name) {
  file_.Open(path, name);
  Start(SIZE_MAX);
}

bool TextFileReader::TryOpen(const NativePath& path, const Text& name, OpenRule rule,
                             std::size_t limit) {
  if (!file_.TryOpen(path, name, rule)) return false;
  Start(limit);
  return true;
}

bool TextFileReader::Fill() {
  if (atEnd_ || !file_.IsOpen()) return false;
  // Up to one byte past the limit: it tells a file that goes on from one
  // that ends there.
  const std::size_t room = limit_ - taken_;
  long n = file_.Read(buffer_.data(), room >= buffer_.size() ? buffer_.size() : room + 1);
  if (n < 0) file_.Fail(IoOp::Read, errno);
  if (static_cast<std::size_t>(n) > room) {
    cut_ = atEnd_ = true;
    n = static_cast<long>(room);
  }
  taken_ += static_cast<std::size_t>(n);
  if (n == 0) {
    atEnd_ = true;
    return false;
  }
  pos_ = 0;
  end_ = static_cast<std::size_t>(n);
  return true;
}

bool TextFileReader::ReadLine(std::string& line, std::size_t maxLength) {
  line.clear();
  bool any = false;  // of this line: the last one of a file needs no line end
  while (true) {
    std::string_view block(buffer_.data() + pos_, end_ - pos_), piece;
    LineSplitter::Found found = lines_.Next(block, piece);
    pos_ = end_ - block.size();
    if (found == LineSplitter::kNothing) {
      // The rest of a line the limit cut off is unknown: the line is left out.
      if (!Fill()) return any && !cut_;
      continue;
    }
    any = true;
    line.append(piece.substr(0, maxLength - line.size()));
    if (found == LineSplitter::kLineEnd) return true;
  }
}

bool TextFileReader::ReadLine(Text& line, std::size_t maxLength) {
  std::string s;
  bool ok = ReadLine(s, maxLength < Text::kMaxLength ? maxLength : Text::kMaxLength);
  line = Text(s);  // the file's bytes as they stand
  return ok;
}

void TextFileReader::Close() { file_.Close(); }

}  // namespace nodapex
