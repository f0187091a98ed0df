// Files and environment variables that the readers of the tossers'
// configurations are given instead of the system's.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "output/peers/config_words.h"
#include "output/peers/proposed_netmail_dir.h"

namespace nodapex::testing {

using Files = std::map<std::string, std::string>;
using Variables = std::map<std::string, std::string>;

// Files and environment variables the readers are given instead of the
// system's; what was asked for is noted.
struct FakeSystem {
  Files files;
  Variables environment;
  std::vector<std::string> here;  // entries of the current directory
  std::vector<std::string> writable;  // directories this user can create files in
  std::vector<std::string> reads;

  TosserConfigAccess Access() {
    TosserConfigAccess a;
    a.read = [this](const NativePath& path) -> std::optional<std::string> {
      reads.push_back(path.str());
      auto it = files.find(path.str());
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
    a.environment = [this](const std::string& name) -> std::optional<std::string> {
      auto it = environment.find(name);
      if (it == environment.end()) return std::nullopt;
      return it->second;
    };
    a.inCurrentDirectory = [this](const std::string& name) {
      std::vector<NativePath> found;
      for (const std::string& entry : here)
        if (SameWord(entry, name)) found.emplace_back(entry);
      return found;
    };
    a.canCreateFilesIn = [this](const NativePath& dir) {
      return std::find(writable.begin(), writable.end(), dir.str()) != writable.end();
    };
    return a;
  }
};

// A path the readers should find none of.
inline const char* const kNone = nullptr;

// A reader's answer, as a failing case prints it.
inline std::string Shown(const std::optional<std::string>& s) {
  return s ? "\"" + *s + "\"" : "nothing";
}

}  // namespace nodapex::testing
