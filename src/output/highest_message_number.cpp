#include "output/highest_message_number.h"

#include "output/message_number_of.h"
#include "platform/dos.h"
#include "platform/scan_directory.h"

namespace nodapex {

namespace {

// "*.MSG" as DOS matched it: any name ending in ".MSG", in any case.
bool EndsInMsg(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'm' && (ext[2] | 0x20) == 's' && (ext[3] | 0x20) == 'g';
}

}  // namespace

int HighestMessageNumber(const Text& directory) {
  return HighestMessageNumber(directory.empty() ? NativePath(".") : ResolveName(directory));
}

int HighestMessageNumber(const NativePath& directory) {
  int highest = 0;
  DirectoryScan scan(directory);
  while (scan.Next()) {
    std::string_view name = scan.Name();
    // Hidden files (a leading ".") are not ordinary files; neither are
    // directories, devices and links to them.
    if (name[0] == '.' || !EndsInMsg(name) || !scan.IsRegularFile()) continue;
    // Only the digits before the first "." count, and they are the same
    // bytes in the native name as in its code page 437 form.
    int n = MessageNumberOf(Text(name.substr(0, name.find('.'))));
    if (n > highest) highest = n;
  }
  return highest == 0 ? 1 : highest;
}

}  // namespace nodapex
