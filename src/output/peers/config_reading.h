// One reading of another program's configuration, its includes and all,
// bounded by what it reads rather than by how its includes are spelt.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/paths.h"

namespace nodapex {

// The bytes of a whole configuration file named by a native path, or nothing
// when it cannot be read.
using ConfigFileReader = std::function<std::optional<std::string>(const NativePath& path)>;

// What tells one file from another however a path spells it (".//config",
// a link, "../etc/config"): its device and inode, or its real path; nothing
// when the file cannot be found.
using ConfigFileIdentity = std::function<std::optional<std::string>(const NativePath& path)>;

// What one reading may take, all of its files together.
struct ConfigBudget {
  std::size_t bytes = 8u << 20;
  std::size_t statements = 200000;
};

// The files of one configuration as it is read: each file at most once,
// whatever path names it, and one budget for the whole. A reading past its
// budget is spent, and the configuration is then passed over as malformed.
class ConfigReading {
 public:
  // Without `identify`, a file is known by the path that names it.
  ConfigReading(ConfigFileReader read, ConfigFileIdentity identify, ConfigBudget budget = {});

  // The bytes of the file at `path`; nothing when it cannot be read, when
  // this reading has read it already, or when the reading is spent, also by
  // these bytes.
  std::optional<std::string> Read(const NativePath& path);
  // Counts one statement; false once the reading is spent.
  bool Statement();
  // Counts `bytes` that the reading made of what it read (a value built of
  // other values) against the same budget as the bytes read; false once the
  // reading is spent, also by these.
  bool Hold(std::size_t bytes);
  // True once the reading has gone past its budget.
  bool Spent() const { return spent_; }

 private:
  ConfigFileReader read_;
  ConfigFileIdentity identify_;
  ConfigBudget left_;
  std::set<std::string> seen_;
  bool spent_ = false;
};

}  // namespace nodapex
