// Text and byte files: reading them, writing a file that appears only when
// complete, and the fatal input/output report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/paths.h"
#include "text/text.h"

namespace nodapex {

enum class IoOp { Open, Create, Read, Write, Close };

// The most of a file the program reads to hold at once: more would only
// exhaust memory, and no text it shows or asks comes near it.
constexpr std::size_t kWholeFileLimit = 64u << 20;

// Not an errno: the cause given when a file to be read is a FIFO or a device,
// which DOS denied access to.
constexpr int kNotRegularFile = -1;

// The DOS error number for a failed operation on `path` with the given errno.
int DosErrorFromErrno(int err, IoOp op, const std::string& path);

// What the fatal report says: "Runtime error `code` at `place`.", and, when
// the cause is a system error, "nodapex: `name`: " and the system's text for
// `cause` on a second line, or else "nodapex: " and the advice.
struct IoFailure {
  int code;          // the DOS error number, also the exit code
  Text place;        // the operation and the file as the program names it
  int cause = 0;     // errno (or kNotRegularFile); 0 when no system error is behind it
  std::string name;  // the native name the failed operation used
  // When not empty, the second line in place of a system cause: "nodapex: "
  // and this, telling the user what to do instead.
  std::string advice = {};
};

// Ends the program with the report on standard error and exit code N, after
// the terminal is restored and unfinished output files removed. This is the
// one end of every failed file operation.
[[noreturn]] void FatalIoError(const IoFailure& failure);
// The report without a system cause.
[[noreturn]] void FatalIoError(int code, const Text& place);
// The report for operation `op` on the file the program names `name`, found
// at `path`, failed with errno `err`: the DOS number and the place from them.
[[noreturn]] void FatalIoError(IoOp op, const Text& name, const NativePath& path, int err);

// Writes `text` to standard output and flushes it. Standard output may be a
// full disk or a closed pipe: a failure is fatal, as any write.
void WriteStandardOutput(std::string_view text);

// Ends the program with `code`, after the closing notes (tests replace the
// ending with one that throws, before the notes).
[[noreturn]] void EndProgram(int code);
void SetEndProgramHandler(void (*handler)(int code));

// The function that gives the terminal back before a fatal report or a signal.
void SetTerminalRestorer(void (*restore)());
// Restores the terminal (once) through the installed function.
void RestoreTerminalNow();
// Removes the unfinished output files (safe in a signal handler).
void RemoveTemporaryFiles();

// Closes a descriptor; a close that a signal interrupted counts as done (on
// Linux the descriptor is gone, and closing it again could close another
// file). 0, or -1 with errno set.
int CloseDescriptor(int fd);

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

// How a file written by OutputFile takes the place of the one there before.
struct ReplaceOptions {
  // Through a link at the name, the file it leads to is replaced (which must
  // exist), so the link keeps working; otherwise the link itself is replaced.
  bool followLink = false;
  // The new file gets the owner and group of the one it replaces, as far as
  // the system allows.
  bool keepOwner = false;
  // And its set-user-ID, set-group-ID and sticky bits.
  bool keepSpecialBits = false;
  // A file that keeps no owner gets this one and group, as far as the
  // system allows.
  bool giveOwner = false;
  unsigned owner = 0, group = 0;
};

// The one way the program writes a file: it appears only when complete. The
// file is written to a hidden temporary file in the target's directory
// (removed by every end of the program until it is put in place), every write
// checked; on Close its permissions are set, it is flushed to disk, renamed
// into place and the directory is flushed too. A replaced file keeps its
// permission bits; a file that is new gets those of any new file. A failure
// is fatal and leaves what was at the name as it was.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the file `name` (an existing name in another case is the one
  // replaced).
  void Create(const Text& name);
  // Starts the file at `path`, already found on disk, named `name` in a report.
  void Create(const NativePath& path, const Text& name, const ReplaceOptions& options = {});
  void Write(std::string_view bytes);
  void WriteLine(const Text& line);  // the line and CR LF
  // Flushes and puts the file in place, replacing what was there.
  void Close();
  // Flushes and puts the file in place as `name` only if no file of that name
  // (in any case) exists; false leaves it unplaced, to try another name.
  bool CloseAsNew(const Text& name);
  // As CloseAsNew, for the entry `entry` of directory `dir` already found on
  // disk, named `name` in a report.
  bool CloseAsNew(const NativePath& dir, std::string_view entry, const Text& name);
  // The native path the file is (or will be) put at, as found on disk.
  const NativePath& Path() const { return target_; }

 private:
  void Flush();
  void FinishWriting();
  bool PlaceAsNew(const NativePath& target);
  void Placed(const NativePath& target);
  [[noreturn]] void Fail(IoOp op, int err, const NativePath& target);
  [[noreturn]] void Fail(IoOp op, int err) { Fail(op, err, target_); }

  Text name_;
  NativePath target_;
  std::string temp_;
  std::string buffer_;
  int fd_ = -1;
  int slot_ = -1;
  // What Close gives the file after its last write: the permission bits and,
  // with keepOwner, the owner and group.
  unsigned mode_ = 0;
  bool keepOwner_ = false;
  unsigned owner_ = 0, group_ = 0;
};

// Makes sure the current directory takes a new file: a hidden temporary one
// is created and removed again. Ends the program with the report the create
// would give, naming the directory, when it does not.
void RequireWritableCurrentDirectory();

}  // namespace nodapex
