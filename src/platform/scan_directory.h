// A directory read entry by entry, without a list of its names.
#pragma once

#include <dirent.h>

#include <string_view>

#include "text/text.h"

namespace nodapex {

// The entries of one directory in the order the directory returns them, one
// at a time: for directories of many thousand files, where a search that
// gathers every match (FindFirst) would be the slow part.
class DirectoryScan {
 public:
  // Opens `dir` (found without regard to case); an empty text is ".".
  explicit DirectoryScan(const Text& dir);
  ~DirectoryScan();
  DirectoryScan(const DirectoryScan&) = delete;
  DirectoryScan& operator=(const DirectoryScan&) = delete;

  // False when the directory could not be opened; Next() then finds nothing.
  bool Opened() const { return dir_ != nullptr; }
  // Steps to the next entry, "." and ".." skipped; false at the end. Stop
  // signals are looked at every so many entries.
  bool Next();
  // The entry's name as the directory holds it (native bytes).
  std::string_view Name() const { return entry_->d_name; }
  // True when the entry is a regular file once links are followed. The type
  // the directory reports is taken as it stands; only a link, or an entry of
  // a file system that reports no type, costs a stat.
  bool IsRegularFile() const;

 private:
  DIR* dir_ = nullptr;
  dirent* entry_ = nullptr;
  unsigned count_ = 0;
};

}  // namespace nodapex
