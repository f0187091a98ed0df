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

// The file a path names, as the file system finds it: "/etc//ftn/./config"
// and "/etc/ftn/../ftn/config" name /etc/ftn/config.
inline std::string FileNamed(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::vector<std::string> parts;
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t end = std::min(path.find('/', at), path.size());
    std::string part = path.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string file;
  for (const std::string& part : parts) file += "/" + part;
  return file.empty() ? "/" : file;
}

// Files and environment variables the readers are given instead of the
// system's; what was asked for is noted. A file is found however a path
// spells it, and told by the file it is.
struct FakeSystem {
  Files files;
  Variables environment;
  std::vector<std::string> here;  // entries of the current directory
  std::vector<std::string> writable;  // directories this user can create files in
  std::vector<std::string> reads;
  // A reader that would read without end is answered nothing from here on,
  // so that its test sees how much it read.
  std::size_t mostReads = 10000;

  TosserConfigAccess Access() {
    TosserConfigAccess a;
    a.read = [this](const NativePath& path) -> std::optional<std::string> {
      reads.push_back(path.str());
      auto it = files.find(FileNamed(path.str()));
      if (it == files.end() || reads.size() > mostReads) return std::nullopt;
      return it->second;
    };
    a.identify = [](const NativePath& path) -> std::optional<std::string> {
      return FileNamed(path.str());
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
