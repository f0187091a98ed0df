// Files read: block by block, whole within a limit, or line by line.
#pragma once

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

// A file read block by block.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();  // closes a file still open, without a report
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens the file at `path` for reading, without blocking and only when it
  // is a regular file once links are followed; `name` is how the program
  // names it. False with errno set (EISDIR for a directory, kNotRegularFile
  // for a FIFO or device).
  bool TryOpen(const NativePath& path, const Text& name);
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
  Fatal,  // a failed open, read or close ends the program with the report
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
  // Reads the next line, keeping its first `maxLength` characters and skipping
  // the rest; false at the end of the file. A failed read is fatal.
  bool ReadLine(Text& line, std::size_t maxLength = Text::kMaxLength);
  bool ReadLine(std::string& line, std::size_t maxLength);
  // Closes the file; a failure is fatal.
  void Close();

 private:
  bool Fill();

  InputFile file_;
  std::string buffer_;
  std::size_t pos_ = 0, end_ = 0;
  LineSplitter lines_{false};
  bool atEnd_ = false;
};

}  // namespace nodapex
