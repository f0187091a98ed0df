/*
 * Joins and splits native paths as plain text at their "/" bytes, and makes names absolute. The
 * current directory and the following of links come through the sys wrappers, whose failure turns
 * into an empty string. AbsolutePath puts the current directory before a name that is still
 * relative, and leaves any ".." in it.
 */
#include "platform/paths.h"

#include <climits>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/system_calls.h"

namespace nodapex {

NativePath NativePath::operator/(std::string_view name) const {
  if (path_.empty()) return NativePath(std::string(name));
  std::string joined = path_;
  if (joined.back() != '/') joined += '/';
  joined += name;
  return NativePath(std::move(joined));
}

NativePath NativePath::Parent() const {
  std::size_t slash = path_.rfind('/');
  if (slash == std::string::npos) return NativePath(".");
  if (slash == 0) return NativePath("/");
  return NativePath(path_.substr(0, slash));
}

std::string_view NativePath::Name() const { return BaseName(path_); }

std::size_t BaseNameStart(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string PrintableName(std::string name) {
  // Without the cast, bytes from 128 up would be negative where char is signed, and UTF-8 names
  // would turn into "?".
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return name;
}

std::string CurrentNativeDirectory() {
  char buf[PATH_MAX];
  return sys::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

std::string AbsolutePath(const Text& name) {
  std::string resolved = ResolveName(name).str();
  if (!resolved.empty() && resolved[0] == '/') return resolved;
  std::string dir = CurrentNativeDirectory();
  if (resolved.empty() || dir.empty()) return dir;
  // In "/home/u", "./a" gives "/home/u/a".
  if (resolved.rfind("./", 0) == 0) resolved.erase(0, 2);
  return dir == "/" ? "/" + resolved : dir + "/" + resolved;
}

std::string RealPath(const NativePath& path) {
  char real[PATH_MAX];
  return sys::realpath(path.c_str(), real) ? std::string(real) : std::string();
}

Text ExpandHome(const Text& path) {
  const std::string& p = path.str();
  // "~name" stays as it is.
  if (p.empty() || p[0] != '~' || (p.size() > 1 && p[1] != '/')) return path;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return path;
  // With HOME "/", h becomes empty: "~/x" gives "/x", and a bare "~" gives an empty text, hence
  // the "/" below.
  std::string h = home;
  while (!h.empty() && h.back() == '/') h.pop_back();
  Text expanded = TextFromNative(h) + Text(p.substr(1));
  return expanded.empty() ? Text("/") : expanded;
}

}  // namespace nodapex
