// A directory read entry by entry, without a list of its names.
#pragma once

#include <memory>
#include <string_view>

#include "platform/paths.h"

namespace nodapex {

// The entries of one directory in the order the directory returns them, one
// at a time: for directories of many thousand files, where a search that
// gathers every match (FindFirst) would be the slow part.
class DirectoryScan {
 public:
  // Opens the directory at `dir`, as found on disk; an empty path is ".".
  explicit DirectoryScan(const NativePath& dir);
  ~DirectoryScan();
  DirectoryScan(const DirectoryScan&) = delete;
  DirectoryScan& operator=(const DirectoryScan&) = delete;

  // False when the directory could not be opened; Next() then finds nothing.
  bool Opened() const { return stream_ != nullptr; }
  // Steps to the next entry, "." and ".." skipped; false at the end, and
  // when reading the directory failed. Stop signals are looked at every so
  // many entries.
  bool Next();
  // The entry's name as the directory holds it (native bytes).
  std::string_view Name() const { return name_; }
  // True when the entry is a regular file once links are followed. The type
  // the directory reports is taken as it stands; only a link, or an entry of
  // a file system that reports no type, costs a stat.
  bool IsRegularFile() const;
  // The errno of the failure that kept the directory from opening or ended
  // the scan early; 0 when there was none.
  int Error() const { return error_; }

 private:
  struct Stream;  // the system's handle of the open directory
  std::unique_ptr<Stream> stream_;
  std::string_view name_;
  unsigned char type_ = 0;
  unsigned count_ = 0;
  int error_ = 0;
};

}  // namespace nodapex
