#include "nodelist/locate_nodelist.h"

#include <vector>

#include "nodelist/newest_nodelist.h"
#include "platform/dos.h"
#include "platform/paths.h"
#include "record/node_application.h"
#include "screen/screen.h"

namespace nodapex {

namespace {

// The messages of the search stand on the prompt's field, inside its box
// (columns 15 to 64).
constexpr int kLastInBox = 63;

// `lead` and `path` as written from column `col`: a long path gives up its
// start for "..." rather than run past the frame, where the next prompt
// would not paint over it.
Text InBox(int col, const Text& lead, const Text& path) {
  return lead + ShortenAtStart(path.str(), kLastInBox - col + 1 - lead.length());
}

bool HasWildcard(const Text& name) {
  return name.str().find_first_of("*?") != std::string::npos;
}

// The extension of `found`, a match of `base` + ".*": what the ".*" matched,
// however long (DOS had three characters at most, so the cut its FileExtension
// made never mattered there). A base with wildcards matched an unknown part of
// the name: then all behind the name's first ".".
Text ExtensionFound(const Text& base, const Text& found) {
  Text name(BaseName(base.str()));
  std::size_t from;
  if (HasWildcard(name)) {
    std::size_t dot = found.str().find('.');
    if (dot == std::string::npos) return Text();
    from = dot + 1;
  } else {
    from = name.size() + 1;
  }
  return from < found.size() ? Text(found.str().substr(from)) : Text();
}

}  // namespace

void LocateNodelist() {
  NodeApplication& a = application;
  a.entryFound = false;
  Text pattern = a.nodelistBase + ".*";
  SearchRec rec;
  // Ordinary files: read-only ones are found; hidden and system files and
  // directories are not.
  int rc = FindFirst(ExpandHome(pattern), faReadOnly | faArchive, rec);
  WriteAt(16, 14, 4, 7, " Verifying Location of your Nodelist");
  Delay(1000);
  // Every match is looked at: the newest with a number for its extension is
  // taken, whatever order the directory lists them in.
  std::vector<NodelistFile> files;
  while (rc == dosOk) {
    files.push_back({rec.name, ExtensionFound(a.nodelistBase, rec.name), rec.modified});
    rc = FindNext(rec);
  }
  std::size_t taken = NewestNodelist(files);
  a.entryFound = taken != kNoNodelist;
  // No more files, a directory that is not there or cannot be read: all the same.
  if (!a.entryFound) {
    WriteAt(17, 14, 7, 4, InBox(17, " The was a Problem Finding ", pattern));
    WaitForKey(1000);
    return;
  }
  Text typedName(BaseName(a.nodelistBase.str()));
  if (HasWildcard(typedName)) {
    // The typed text with its wildcards could not be opened: the name found
    // in the typed directory can.
    int directoryLength = static_cast<int>(BaseNameStart(a.nodelistBase.str()));
    a.nodelistBase = LeftChars(a.nodelistBase, directoryLength) + files[taken].name;
  } else {
    a.nodelistBase = a.nodelistBase + "." + files[taken].extension;
  }
  WriteAt(16, 14, 4, 7, Replicate(36, ' '));
  WriteAt(16, 14, 1, 7, InBox(16, "FOUND ", a.nodelistBase));
  Delay(1000);
}

}  // namespace nodapex
