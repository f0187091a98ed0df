#include "platform/paths.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/dos.h"

namespace nodapex {

std::string AbsolutePath(const Text& name) {
  std::string resolved = ResolveName(name);
  if (!resolved.empty() && resolved[0] == '/') return resolved;
  char buf[PATH_MAX];
  std::string dir = getcwd(buf, sizeof buf) ? buf : ".";
  if (resolved.empty()) return dir;
  if (resolved.rfind("./", 0) == 0) resolved.erase(0, 2);
  return dir == "/" ? "/" + resolved : dir + "/" + resolved;
}

Text ExpandHome(const Text& path) {
  const std::string& p = path.str();
  if (p.empty() || p[0] != '~' || (p.size() > 1 && p[1] != '/')) return path;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return path;
  std::string h = home;
  while (!h.empty() && h.back() == '/') h.pop_back();
  Text expanded = TextFromNative(h) + Text(p.substr(1));
  return expanded.empty() ? Text("/") : expanded;
}

}  // namespace nodapex
