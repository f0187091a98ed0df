#include "platform/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/names.h"
#include "platform/scan_directory.h"
#include "platform/system_calls.h"
#include "platform/wildcard_match.h"
#include "text/cp437.h"

namespace nodapex {

std::string NativeName(const Text& name) { return Cp437ToUtf8(name); }

Text TextFromNative(const std::string& name) {
  std::string out;
  Utf8ToCp437(name, out, '?');
  return Text(out);
}

NativePath ResolveName(const Text& name) { return ResolveNative(NativeName(name)); }

NativePath AbsolutePath(const Text& name) { return AbsoluteNative(ResolveName(name)); }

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

// DOS attributes of a directory entry: hidden is a leading ".", read-only is
// not writable, anything but a file or directory counts as a system file.
static bool EntryAttributes(const NativePath& path, std::uint8_t& attr, std::int64_t& size,
                            std::int64_t& modified) {
  struct stat st;
  if (sys::stat(path.c_str(), &st) != 0) {
    if (sys::lstat(path.c_str(), &st) != 0) return false;
    attr = faSysFile;  // a dangling link
  } else if (S_ISDIR(st.st_mode)) {
    attr = faDirectory;
  } else if (S_ISREG(st.st_mode)) {
    attr = faArchive;
  } else {
    attr = faSysFile;
  }
  if (path.Name().front() == '.') attr |= faHidden;
  if ((st.st_mode & 0222) == 0 || sys::access(path.c_str(), W_OK) != 0) attr |= faReadOnly;
  size = st.st_size;
  modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

int FindFirst(const Text& pattern, std::uint8_t attrMask, SearchRec& rec) {
  rec = SearchRec();
  std::size_t nameStart = BaseNameStart(pattern.str());
  const std::string& p = pattern.str();
  Text dirText = nameStart == 0 ? Text(".") : Text(p.substr(0, nameStart == 1 ? 1 : nameStart - 1));
  Text namePattern(p.substr(nameStart));
  NativePath dir = ResolveName(dirText);
  DirectoryScan scan(dir);
  if (!scan.Opened()) {
    int err = scan.Error();
    return err == ENOENT || err == ENOTDIR ? dosPathNotFound : dosAccessDenied;
  }
  // A directory that fails while it is read has no more entries: DOS
  // reported the end of a search, whatever the cause.
  while (scan.Next()) {
    Text entryText = TextFromNative(std::string(scan.Name()));
    if (!WildcardMatch(namePattern, entryText)) continue;
    DirEntry r;
    r.path = dir / scan.Name();
    if (!EntryAttributes(r.path, r.attr, r.size, r.modified)) continue;
    // DOS returned hidden, system and directory entries only when asked for.
    constexpr std::uint8_t kSpecial = faHidden | faSysFile | faDirectory | faVolumeID;
    if ((r.attr & kSpecial & ~attrMask) != 0) continue;
    r.name = entryText;
    rec.matches.push_back(std::move(r));
  }
  return FindNext(rec);
}

int FindNext(SearchRec& rec) {
  if (rec.next >= rec.matches.size()) return dosNoMoreFiles;
  static_cast<DirEntry&>(rec) = rec.matches[rec.next++];
  return dosOk;
}

bool FileExists(const Text& name) {
  SearchRec rec;
  return FindFirst(name, faAnyFile, rec) == dosOk;
}

bool DirectoryExists(const Text& path) {
  // The entry the resolver finds, as every later use of the path will: a
  // search would take "ma*" for "mail", and the file then created in "ma*"
  // would fail. The same holds for "." and "..", which a search never
  // returns, and the root, which has no entry of its own.
  if (path.empty()) return false;
  struct stat st;
  return sys::stat(ResolveName(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const NativePath& path) { return sys::unlink(path.c_str()) == 0; }

Text CurrentDirectory() {
  NativePath dir = CurrentNativeDirectory();
  return dir.empty() ? Text(".") : TextFromNative(dir.str());
}

static std::function<DateTime()>& DateTimeSource() {
  static std::function<DateTime()> source;
  return source;
}

void SetDateTimeSource(std::function<DateTime()> source) { DateTimeSource() = std::move(source); }

DateTime LocalDateTime() {
  if (DateTimeSource()) return DateTimeSource()();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  DateTime dt;
  dt.year = tm.tm_year + 1900;
  dt.month = tm.tm_mon + 1;
  dt.day = tm.tm_mday;
  dt.hour = tm.tm_hour;
  dt.minute = tm.tm_min;
  dt.second = tm.tm_sec;
  return dt;
}

}  // namespace nodapex
