// Files in a directory that another program shares, such as a mailer's
// outbound: telling files apart, its busy flags, and what is made there for
// that program's user.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "text/text.h"

namespace nodapex {

// The device and inode of the file at `path` (links followed), as one text;
// empty when it cannot be found.
std::string FileIdentity(const NativePath& path);

// True when `dir` is a directory this user can create files in.
bool CanCreateFilesIn(const NativePath& dir);

// True when something, a dangling link included, is at `path`.
bool PathExists(const NativePath& path);

// The owner and group of a file.
struct FileOwner {
  unsigned user = 0, group = 0;
};
// Those of `path` (links followed); nothing when it cannot be found.
std::optional<FileOwner> OwnerOf(const NativePath& path);

// Makes the directory `dir`, named `name` in a report, with `owner` as its
// owner and group as far as the system allows: true when it was made, false
// when a directory was there already (never one reached through a link).
// Anything else there, or a failure, is fatal.
bool MakeDirectory(const NativePath& dir, const Text& name, const std::optional<FileOwner>& owner);

// Reads the whole of the regular file `path`, named `name` in a report,
// never through a link, into `bytes`: false when nothing is there. Anything
// else there, a failure, or more than `limit` bytes, is fatal.
bool ReadFileHere(const NativePath& path, const Text& name, std::size_t limit, std::string& bytes);

// A busy flag: a file whose being there tells another program to leave
// something alone. Every end of the program removes it, a signal's too.
class BusyFlag {
 public:
  BusyFlag() = default;
  ~BusyFlag() { Remove(); }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

  // Creates the flag `path` if nothing is there, with `owner` as far as the
  // system allows: 0, or the errno (EEXIST when something is there).
  int Create(const NativePath& path, const std::optional<FileOwner>& owner);
  // Removes the flag this made, if any; where that fails, every end of the
  // program tries again.
  void Remove();

 private:
  NativePath path_;
  int slot_ = -1;
  bool held_ = false;
};

}  // namespace nodapex
