// DOS services on POSIX: directory search, case-blind names, clock. Their
// names are program texts (code page 437); each is converted to the native
// form once, here, and everything below works on native paths.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/paths.h"
#include "text/text.h"

namespace nodapex {

// DOS file attributes.
enum : std::uint8_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faAnyFile = 0x3F,
};

// One directory entry found by a search.
struct DirEntry {
  Text name;              // the name as the directory holds it, in code page 437
  NativePath path;        // the entry as found: the directory searched and the name
  std::uint8_t attr = 0;  // DOS attributes
  std::int64_t size = 0;
  std::int64_t modified = 0;  // the last change of its contents, in ns since 1970
};

// One directory search, as DOS find first / find next kept it: the entry
// found last, and the matches in the order the directory returned them.
struct SearchRec : DirEntry {
  std::vector<DirEntry> matches;
  std::size_t next = 0;
};

// Starts a search for `pattern` (a path whose last part may hold "*" and "?");
// only entries whose hidden, system, directory and volume attributes are all in
// `attrMask` are found. Returns 0, or 18 when nothing matches, or 3 when the
// directory does not exist, or 5 when it cannot be read.
int FindFirst(const Text& pattern, std::uint8_t attrMask, SearchRec& rec);
// The next match of the search: 0, or 18 when there are no more.
int FindNext(SearchRec& rec);

// The native path for a program text (code page 437 becomes UTF-8).
std::string NativeName(const Text& name);
// A program text for a native name (UTF-8 becomes code page 437).
Text TextFromNative(const std::string& name);

// Resolves `name` against the file system without regard to letter case, as
// DOS did: each part that does not exist as spelled is replaced by the first
// entry of its directory that equals it ignoring case. Parts that match nothing
// are kept as given, so the result can also be created.
NativePath ResolveName(const Text& name);

// The absolute native path of `name` (relative to the current directory,
// matched without regard to case), spelled as the file system holds it;
// empty for a relative name when the current directory cannot be told.
NativePath AbsolutePath(const Text& name);

// `path` with a leading "~" or "~/" standing for the home directory ($HOME),
// as a shell reads it; unchanged when it has no such start or HOME is unset.
Text ExpandHome(const Text& path);

// True when at least one directory entry matches (wildcards allowed).
bool FileExists(const Text& name);
// True when the path, its parts matched without regard to case but never as
// wildcards, names a directory (or a link to one).
bool DirectoryExists(const Text& path);
// Deletes the file at `path`, as found on disk; false when that failed.
bool DeleteFile(const NativePath& path);
// The current directory, as text.
Text CurrentDirectory();

struct DateTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// The local date and time.
DateTime LocalDateTime();
// Tests replace the clock; an empty function restores the real one.
void SetDateTimeSource(std::function<DateTime()> source);

}  // namespace nodapex
