// Text and byte files, written atomically, and the fatal input/output report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

namespace nodapex {

enum class IoOp { Open, Create, Read, Write, Close };

// The DOS error number for a failed operation on `path` with the given errno.
int DosErrorFromErrno(int err, IoOp op, const std::string& path);

// Ends the program with "Runtime error N at PLACE." on standard error and exit
// code N, after the terminal is restored and unfinished output files removed.
[[noreturn]] void FatalIoError(int code, const Text& place);

// Ends the program with `code` (tests replace the ending with one that throws).
[[noreturn]] void EndProgram(int code);
void SetEndProgramHandler(void (*handler)(int code));

// The function that gives the terminal back before a fatal report or a signal.
void SetTerminalRestorer(void (*restore)());
// Restores the terminal (once) through the installed function.
void RestoreTerminalNow();
// Removes the unfinished output files (safe in a signal handler).
void RemoveTemporaryFiles();

// Opens `name` (matched without regard to case) for reading, without blocking
// and only when it is a regular file once links are followed: the descriptor,
// or -1 with errno set (EACCES for a directory, FIFO or device).
int OpenForReading(const Text& name);
// As OpenForReading, for a native path taken as it stands.
int OpenNativeForReading(const std::string& path);
// Reads up to `size` bytes into `into`, going on when a signal interrupts:
// how many were read, 0 at the end of the file, -1 with errno set.
long ReadBlock(int fd, char* into, std::size_t size);

// A text file read line by line: CR LF, CR and LF each end a line.
class TextFileReader {
 public:
  TextFileReader() = default;
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Opens the file (name matched without regard to case); a failure is fatal.
  void Open(const Text& name, std::size_t bufferSize = 4096, bool ctrlZEnds = false);
  // As Open, but reports a failure instead of ending the program.
  bool TryOpen(const Text& name, std::size_t bufferSize = 4096, bool ctrlZEnds = false);
  // Reads the next line, keeping its first `maxLength` characters and skipping
  // the rest; false at the end of the file.
  bool ReadLine(Text& line, std::size_t maxLength = Text::kMaxLength);
  bool ReadLine(std::string& line, std::size_t maxLength);
  // Closes the file; a failure is fatal.
  void Close();
  // True when a file opened with TryOpen could not be read to its end.
  bool Failed() const { return failed_; }
  // The size of the open file in bytes (0 when unknown).
  std::uint64_t Size() const;

 private:
  int ReadByte();  // -1 at the end
  bool Fill();

  int fd_ = -1;
  Text name_;
  std::string buffer_;
  std::size_t pos_ = 0, end_ = 0;
  bool ctrlZEnds_ = false;
  bool atEnd_ = false;
  bool tolerant_ = false;
  bool failed_ = false;
};

// An output file that appears only when complete: it is written to a hidden
// temporary file in the target's directory and renamed into place on Close.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the file `name` (an existing name in another case is the one
  // replaced). A failure is fatal.
  void Create(const Text& name);
  void Write(std::string_view bytes);
  void WriteLine(const Text& line);  // the line and CR LF
  // Flushes and puts the file in place, replacing what was there.
  void Close();
  // Flushes and puts the file in place as `name` only if no file of that name
  // (in any case) exists; false leaves it unplaced, to try another name.
  bool CloseAsNew(const Text& name);
  // The native path the file is (or will be) put at, as found on disk.
  const std::string& Path() const { return target_; }

 private:
  void Flush();
  void FinishWriting();
  Text name_;
  std::string target_;
  std::string temp_;
  std::string buffer_;
  int fd_ = -1;
  int slot_ = -1;
};

}  // namespace nodapex
