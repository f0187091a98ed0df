// Files written: each appears only when complete; and standard output.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_errors.h"
#include "platform/paths.h"
#include "text/text.h"

namespace nodapex {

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
  // Flushes and puts the file in place as the entry `entry` of directory
  // `dir`, already found on disk, only if no entry of that name (in any case)
  // exists; false leaves it unplaced, to try another name. `name` names it in
  // a report.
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
  NativePath temp_;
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

// Writes `text` to standard output and flushes it. Standard output may be a
// full disk or a closed pipe: a failure is fatal, as any write.
void WriteStandardOutput(std::string_view text);

}  // namespace nodapex
