#include "platform/system_programs.h"

#include <string>

namespace nodapex {

namespace {

std::vector<NativePath> SystemOwn() {
  return {NativePath("/usr/bin"), NativePath("/usr/sbin"), NativePath("/bin"), NativePath("/sbin"),
          NativePath("/usr/games")};
}

std::vector<NativePath>& Directories() {
  static std::vector<NativePath> dirs = SystemOwn();
  return dirs;
}

// True when `path` is `dir` itself or lies below it.
bool Within(const std::string& path, std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, dir.size(), dir) == 0 &&
         (path.size() == dir.size() || path[dir.size()] == '/');
}

}  // namespace

const std::vector<NativePath>& SystemProgramDirectories() { return Directories(); }

void SetSystemProgramDirectories(std::vector<NativePath> dirs) { Directories() = std::move(dirs); }

void ResetSystemProgramDirectories() { Directories() = SystemOwn(); }

bool InSystemProgramDirectory(const NativePath& realPath) {
  for (const NativePath& dir : Directories()) {
    // One that cannot be resolved is compared as given: a failed lookup
    // must not let a system directory pass for another.
    NativePath real = RealPath(dir);
    if (Within(realPath.str(), (real.empty() ? dir : real).str())) return true;
  }
  return false;
}

}  // namespace nodapex
