// Files read: block by block, whole within a limit, or line by line.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos_errors.h"
#include "platform/paths.h"
#include "text/lines.h"
#include "text/text.h"

namespace nodapex {

// The most of a file the program reads to hold at once: more would only
// exhaust memory, and no text it shows or asks comes near it.
constexpr std::size_t kWholeFileLimit = 64u << 20;

// Which files an open reads: never anything but a regular file, and nothing
// else is even opened (opening a device or a FIFO can do something of its
// own, as a serial line's modem signals or a tape's rewind).
enum class OpenRule {
  // A regular file, also through links to one: the program's own files, the
  // sysop's, and the sysop's link to a shared questionnaire.
  ThroughLinks,
  // A regular file reached without a link: a file that someone else may have
  // left in a directory handed out, and that the program deletes once read.
  NoLink,
};

// True for the errno of an open that found no regular file where it looked
// (EISDIR for a directory, kNotRegularFile for the rest): a file that others
// may place is then passed over, as if there were none.
inline bool NoRegularFile(int err) { return err == EISDIR || err == kNotRegularFile; }

// A file read block by block.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();  // closes a file still open, without a report
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens the file at `path` for reading, without blocking and only when it
  // is a regular file by `rule`; `name` is how the program names it. False
  // with errno set: EISDIR for a directory, kNotRegularFile for a FIFO,
  // socket or device, a link that leads to no regular file, and with
  // OpenRule::NoLink any link; else the system's reason.
  bool TryOpen(const NativePath& path, const Text& name, OpenRule rule = OpenRule::ThroughLinks);
  // As TryOpen; a failure is fatal.
  void Open(const NativePath& path, const Text& name);
  // Reads up to `size` bytes into `into`: how many were read, 0 at the end of
  // the file, -1 with errno set. The stop signals that came are acted on
  // first, so every loop over a file's blocks hears them between blocks; one
  // that interrupts a read that waits ends the program there, any other
  // interruption is read past.
  long Read(char* into, std::size_t size);
  // The size of the open file in bytes (0 when unknown).
  std::uint64_t Size() const;
  bool IsOpen() const { return fd_ >= 0; }
  // Closes the file; a failure is fatal.
  void Close();
  // Ends the program with the report for `op` on this file failed with `err`.
  [[noreturn]] void Fail(IoOp op, int err) const;

 private:
  int fd_ = -1;
  NativePath path_;
  Text name_;
};

// What reading a file whole came to.
enum class WholeFile {
  Read,       // `bytes` holds the whole file
  // The file goes on past the limit: `bytes` holds its first `limit` bytes
  // (none where failures are passed over).
  TooLarge,
  NotOpened,  // it could not be opened, or is no regular file (errno set); `bytes` is empty
  Failed,     // a read failed (errno set); `bytes` is empty
};

// What a failure to read a file whole does.
enum class WholeFileFailure {
  // A failed open, read or close ends the program with the report; a file
  // that is no regular file (NoRegularFile) is passed over.
  Fatal,
  // A file that cannot be opened is passed over; a failed read or close of
  // one that could is fatal.
  FatalOnceOpen,
  // Nothing ends the program, and a file not read whole gives no bytes at
  // all; one that fails to close has still been read.
  PassedOver,
};

// Reads the file at `path`, named `name` in a report, whole when it is a
// regular file once links are followed and holds at most `limit` bytes (a
// file of exactly `limit` bytes is whole), in as few reads as the system
// allows. Stop signals are heard between the reads.
WholeFile ReadWholeFile(const NativePath& path, const Text& name, std::size_t limit,
                        std::string& bytes, WholeFileFailure failure);

// A text file read line by line, block by block: CR LF, CR and LF each end a
// line (a Ctrl-Z is a character here).
class TextFileReader {
 public:
  // Opens the file at `path`, named `name` in a report; a failure is fatal.
  void Open(const NativePath& path, const Text& name);
  // Opens it as InputFile::TryOpen does by `rule`, to read no more than its
  // first `limit` bytes: false, with errno set, when it cannot be.
  bool TryOpen(const NativePath& path, const Text& name, OpenRule rule,
               std::size_t limit = SIZE_MAX);
  // Ends the program with the report for `op` on this file failed with `err`.
  [[noreturn]] void Fail(IoOp op, int err) const { file_.Fail(op, err); }
  // Reads the next line, keeping its first `maxLength` characters and skipping
  // the rest; false at the end of the file. A failed read is fatal.
  bool ReadLine(Text& line, std::size_t maxLength = Text::kMaxLength);
  bool ReadLine(std::string& line, std::size_t maxLength);
  // True when the file goes on past the limit: ReadLine gave the whole lines
  // within it, and no more.
  bool Cut() const { return cut_; }
  // Closes the file; a failure is fatal.
  void Close();

 private:
  void Start(std::size_t limit);
  bool Fill();

  InputFile file_;
  std::string buffer_;
  std::size_t pos_ = 0, end_ = 0;
  LineSplitter lines_{false};
  std::size_t limit_ = SIZE_MAX, taken_ = 0;
  bool atEnd_ = false, cut_ = false;
};

}  // namespace nodapex
