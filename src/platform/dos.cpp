#include "platform/dos.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

#include "platform/signals.h"
#include "text/cp437.h"

extern char** environ;

namespace nodapex {

std::string NativeName(const Text& name) { return Cp437ToUtf8(name); }

Text TextFromNative(const std::string& name) {
  std::string out;
  Utf8ToCp437(name, out, '?');
  return Text(out);
}

static bool SameIgnoringCase(const Text& a, const Text& b) { return Upper(a) == Upper(b); }

std::string ResolveName(const Text& name) {
  std::string path = NativeName(name);
  if (path.empty()) return path;
  std::string result;
  std::size_t i = 0;
  if (path[0] == '/') {
    result = "/";
    i = 1;
  }
  bool resolving = true;
  while (i <= path.size()) {
    std::size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(i, slash - i);
    i = slash + 1;
    if (part.empty()) continue;
    std::string dir = result.empty() ? "." : result;
    std::string candidate = part;
    struct stat st;
    if (resolving && part != "." && part != ".." &&
        lstat((dir + "/" + part).c_str(), &st) != 0) {
      bool found = false;
      if (DIR* d = opendir(dir.c_str())) {
        Text wanted = TextFromNative(part);
        while (dirent* e = readdir(d)) {
          std::string entry = e->d_name;
          if (entry == "." || entry == "..") continue;
          if (SameIgnoringCase(TextFromNative(entry), wanted)) {
            candidate = entry;
            found = true;
            break;
          }
        }
        closedir(d);
      }
      if (!found) resolving = false;
    }
    if (!result.empty() && result.back() != '/') result += '/';
    result += candidate;
  }
  return result;
}

// DOS attributes of a directory entry: hidden is a leading ".", read-only is
// not writable, anything but a file or directory counts as a system file.
static bool EntryAttributes(const std::string& path, const std::string& entry, std::uint8_t& attr,
                            std::int64_t& size) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (lstat(path.c_str(), &st) != 0) return false;
    attr = faSysFile;  // a dangling link
  } else if (S_ISDIR(st.st_mode)) {
    attr = faDirectory;
  } else if (S_ISREG(st.st_mode)) {
    attr = faArchive;
  } else {
    attr = faSysFile;
  }
  if (!entry.empty() && entry[0] == '.') attr |= faHidden;
  if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) attr |= faReadOnly;
  size = st.st_size;
  return true;
}

int FindFirst(const Text& pattern, std::uint8_t attrMask, SearchRec& rec) {
  rec = SearchRec();
  const std::string& p = pattern.str();
  std::size_t slash = p.rfind('/');
  Text dirText = slash == std::string::npos ? Text(".") : Text(p.substr(0, slash == 0 ? 1 : slash));
  Text namePattern = slash == std::string::npos ? pattern : Text(p.substr(slash + 1));
  std::string dir = ResolveName(dirText);
  DIR* d = opendir(dir.c_str());
  if (!d) return errno == ENOENT || errno == ENOTDIR ? dosPathNotFound : dosAccessDenied;
  unsigned seen = 0;
  while (dirent* e = readdir(d)) {
    if (++seen % 1024 == 0) CheckForSignal();  // a stop signal is heard in a huge directory
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    Text entryText = TextFromNative(entry);
    if (!WildcardMatch(namePattern, entryText)) continue;
    DirEntry r;
    if (!EntryAttributes(dir + "/" + entry, entry, r.attr, r.size)) continue;
    // DOS returned hidden, system and directory entries only when asked for.
    constexpr std::uint8_t kSpecial = faHidden | faSysFile | faDirectory | faVolumeID;
    if ((r.attr & kSpecial & ~attrMask) != 0) continue;
    r.name = entryText;
    rec.matches.push_back(std::move(r));
  }
  closedir(d);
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
  // A search never returns "." and "..", and the root has no entry of its
  // own; such a path is a directory when it leads to one.
  const std::string& p = path.str();
  std::size_t slash = p.rfind('/');
  std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
  if (!p.empty() && (last.empty() || last == "." || last == "..")) {
    struct stat st;
    return stat(ResolveName(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  SearchRec rec;
  if (FindFirst(path, faAnyFile, rec) != dosOk) return false;
  return (rec.attr & faDirectory) != 0;
}

bool DeleteFile(const Text& name) { return unlink(ResolveName(name).c_str()) == 0; }

Text CurrentDirectory() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return Text(".");
  return TextFromNative(buf);
}

Text GetEnvironment(const Text& name) {
  Text wanted = Upper(name);
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    std::size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    if (Upper(Text(entry.substr(0, eq))) == wanted) return TextFromNative(entry.substr(eq + 1));
  }
  return Text();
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
