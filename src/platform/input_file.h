// Files read: block by block, whole within a limit, or line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos_errors.h"
#include "platform/paths.h"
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
  // Reads up to `size` bytes into `into`, going on when a signal interrupts:
  // how many were read, 0 at the end of the file, -1 with errno set. The stop
  // signals that came are acted on first, so every loop over a file's blocks
  // hears them between blocks.
  long Read(char* into, std::size_t size);
  // Reads the rest of the file into `bytes`, block by block, but no more than
  // `limit` bytes: true when the file ended within the limit (a file of
  // exactly `limit` bytes is whole). A failed read is fatal.
  bool ReadUpTo(std::size_t limit, std::string& bytes);
  // As ReadUpTo, for a file the program can do without: a failed read is
  // reported (errno set), not fatal.
  enum class Outcome { Whole, TooLarge, Failed };
  Outcome TryReadUpTo(std::size_t limit, std::string& bytes);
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

// A text file read line by line: CR LF, CR and LF each end a line.
class TextFileReader {
 public:
  // Opens the file (name matched without regard to case); a failure is fatal.
  void Open(const Text& name, std::size_t bufferSize = 4096, bool ctrlZEnds = false);
  // As Open, for a file already found at `path`, named `name` in a report.
  void Open(const NativePath& path, const Text& name, std::size_t bufferSize = 4096,
            bool ctrlZEnds = false);
  // Reads the next line, keeping its first `maxLength` characters and skipping
  // the rest; false at the end of the file.
  bool ReadLine(Text& line, std::size_t maxLength = Text::kMaxLength);
  bool ReadLine(std::string& line, std::size_t maxLength);
  // Closes the file; a failure is fatal.
  void Close();

 private:
  int ReadByte();  // -1 at the end
  bool Fill();

  InputFile file_;
  std::string buffer_;
  std::size_t pos_ = 0, end_ = 0;
  bool ctrlZEnds_ = false;
  bool atEnd_ = false;
};

}  // namespace nodapex
