// Native paths: bytes as the file system holds them, and what the user or
// another program will use as they stand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nodapex {

// A path spelled as the file system holds it, once found without regard to
// case (ResolveName): what a caller passes on rather than having the same
// text converted and looked up again at every call.
class NativePath {
 public:
  NativePath() = default;
  explicit NativePath(std::string path) : path_(std::move(path)) {}

  const std::string& str() const { return path_; }
  const char* c_str() const { return path_.c_str(); }
  bool empty() const { return path_.empty(); }
  // The entry `name` of this directory: one "/" between the two; the bare
  // name when the directory is "" (the current one).
  NativePath operator/(std::string_view name) const;
  // The directory holding the path: "." for a bare name, "/" in the root.
  NativePath Parent() const;
  // The last part of the path, behind its last "/".
  std::string_view Name() const;

  friend bool operator==(const NativePath&, const NativePath&) = default;

 private:
  std::string path_;
};

// Where the last part of `path` starts: behind its last "/", or 0. The same
// byte separates the parts of a native path and of a program text.
std::size_t BaseNameStart(std::string_view path);
// The last part of `path`.
inline std::string_view BaseName(std::string_view path) { return path.substr(BaseNameStart(path)); }

// `name` safe to print on a terminal: each control character becomes "?".
// The one rule for every text that comes from a name, an argument or the
// environment and is written to standard output or standard error. Controls
// are C0 (0-31), DEL (127) and C1 (128-159): a valid UTF-8 sequence for
// U+0080 to U+009F becomes one "?", and a byte 0x80 to 0x9F that is part of
// no valid sequence (a name in a single-byte character set) becomes one "?"
// of its own. Everything else is kept as it stands, bytes that are no UTF-8
// included.
std::string PrintableName(std::string_view name);

// The current directory as the system names it; empty when it cannot be
// told (it was removed, or its path is longer than the system returns).
NativePath CurrentNativeDirectory();

// `path` made absolute: as it stands when it begins with "/", else behind the
// current directory (a leading "./" left out); empty for a relative path when
// the current directory cannot be told, and the current directory for an
// empty one.
NativePath AbsoluteNative(const NativePath& path);

// The absolute path of `path` with every link followed, as the system holds
// it; empty, with errno set, when it cannot be told.
NativePath RealPath(const NativePath& path);

}  // namespace nodapex
