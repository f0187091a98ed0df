#include "platform/system_programs.h"

#include "platform/paths.h"

namespace nodapex {

namespace {

std::vector<std::string> SystemOwn() {
  return {"/usr/bin", "/usr/sbin", "/bin", "/sbin", "/usr/games"};
}

std::vector<std::string>& Directories() {
  static std::vector<std::string> dirs = SystemOwn();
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

const std::vector<std::string>& SystemProgramDirectories() { return Directories(); }

void SetSystemProgramDirectories(std::vector<std::string> dirs) { Directories() = std::move(dirs); }

void ResetSystemProgramDirectories() { Directories() = SystemOwn(); }

bool InSystemProgramDirectory(const std::string& realPath) {
  for (const std::string& dir : Directories()) {
    // One that cannot be resolved is compared as given: a failed lookup
    // must not let a system directory pass for another.
    std::string real = RealPath(NativePath(dir));
    if (Within(realPath, real.empty() ? dir : real)) return true;
  }
  return false;
}

}  // namespace nodapex
