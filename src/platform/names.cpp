#include "platform/names.h"

#include "platform/scan_directory.h"
#include "platform/system_calls.h"
#include "text/cp437.h"

namespace nodapex {

namespace {

// The character at `pos` for comparing without regard to case, advancing
// `pos`: a letter code page 437 has, as its capital there (with 0x100 added
// so it never equals a bare code point); any other character as its code
// point; a byte that starts no UTF-8 sequence as itself, negated.
long CaseBlindAt(std::string_view s, std::size_t& pos) {
  std::size_t start = pos;
  char32_t u;
  if (!DecodeUtf8(s, pos, u)) {
    pos = start + 1;
    return -static_cast<long>(static_cast<unsigned char>(s[start])) - 1;
  }
  int c = UnicodeToCp437(u);
  if (c < 0) return static_cast<long>(u) + 0x200000;
  return 0x100 + UpperChar(static_cast<std::uint8_t>(c));
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (CaseBlindAt(a, i) != CaseBlindAt(b, j)) return false;
  return i == a.size() && j == b.size();
}

std::vector<NativePath> EntriesNamed(const NativePath& dir, std::string_view name) {
  std::vector<NativePath> found;
  DirectoryScan scan(dir);
  while (scan.Next()) {
    std::string_view entry = scan.Name();
    if (!SameNameIgnoringCase(entry, name)) continue;
    if (name == entry)
      found.insert(found.begin(), dir / entry);
    else
      found.push_back(dir / entry);
  }
  return found;
}

NativePath FindEntry(const NativePath& dir, std::string_view name, bool* found) {
  if (found) *found = true;
  NativePath spelled = dir / name;
  struct stat st;
  if (name == "." || name == ".." || sys::lstat(spelled.c_str(), &st) == 0) return spelled;
  DirectoryScan scan(dir);
  while (scan.Next())
    if (SameNameIgnoringCase(scan.Name(), name)) return dir / scan.Name();
  if (found) *found = false;
  return spelled;
}

NativePath ResolveNative(std::string_view path) {
  if (path.empty()) return NativePath();
  NativePath result(path[0] == '/' ? "/" : "");
  bool resolving = true;
  std::size_t i = path[0] == '/' ? 1 : 0;
  while (i <= path.size()) {
    std::size_t slash = path.find('/', i);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(i, slash - i);
    i = slash + 1;
    if (part.empty()) continue;
    if (resolving)
      result = FindEntry(result, part, &resolving);
    else
      result = result / part;
  }
  return result;
}

}  // namespace nodapex
