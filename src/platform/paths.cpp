#include "platform/paths.h"

#include <climits>

#include "platform/system_calls.h"
#include "text/cp437.h"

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

std::string PrintableName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t start = pos;
    char32_t u;
    if (!DecodeUtf8(name, pos, u)) {
      // A byte of no sequence stands for itself, as a terminal that is not
      // in UTF-8 takes it.
      pos = start + 1;
      u = static_cast<unsigned char>(name[start]);
    }
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
      shown += '?';
    else
      shown.append(name.substr(start, pos - start));
  }
  return shown;
}

NativePath CurrentNativeDirectory() {
  char buf[PATH_MAX];
  return sys::getcwd(buf, sizeof buf) ? NativePath(buf) : NativePath();
}

NativePath AbsoluteNative(const NativePath& path) {
  std::string resolved = path.str();
  if (!resolved.empty() && resolved[0] == '/') return path;
  std::string dir = CurrentNativeDirectory().str();
  if (resolved.empty() || dir.empty()) return NativePath(dir);
  if (resolved.rfind("./", 0) == 0) resolved.erase(0, 2);
  return NativePath(dir == "/" ? "/" + resolved : dir + "/" + resolved);
}

NativePath RealPath(const NativePath& path) {
  char real[PATH_MAX];
  return sys::realpath(path.c_str(), real) ? NativePath(real) : NativePath();
}

}  // namespace nodapex
