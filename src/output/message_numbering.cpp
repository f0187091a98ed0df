#include "output/message_numbering.h"

#include <string_view>

#include "output/message_number_of.h"
#include "platform/names.h"
#include "platform/scan_directory.h"
#include "text/text.h"

namespace nodapex {

namespace {

// "*.MSG" as DOS matched it: any name ending in ".MSG", in any case.
bool EndsInMsg(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'm' && (ext[2] | 0x20) == 's' && (ext[3] | 0x20) == 'g';
}

// The number whose MessageFileName equals `name` without regard to case, or 0
// when it is no such name.
int NumberNamed(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && digits < 6 && name[digits] >= '0' && name[digits] <= '9') ++digits;
  if (digits == 0 || digits > 5 || name[0] == '0') return 0;
  int n = 0;
  for (std::size_t i = 0; i < digits; ++i) n = 10 * n + (name[i] - '0');
  return n <= kLastMessageNumber && SameNameIgnoringCase(name, MessageFileName(n)) ? n : 0;
}

}  // namespace

std::string MessageFileName(int number) { return IntToText(number).str() + ".msg"; }

MessageNumbering::MessageNumbering(const NativePath& directory)
    : taken_(kLastMessageNumber + 1, false) {
  int highest = 0;
  DirectoryScan scan(directory);
  while (scan.Next()) {
    std::string_view name = scan.Name();
    if (int n = NumberNamed(name)) taken_[n] = true;
    // Hidden files (a leading ".") are not ordinary files; neither are
    // directories, devices and links to them.
    if (name[0] == '.' || !EndsInMsg(name) || !scan.IsRegularFile()) continue;
    // Only the digits before the first "." count, and they are the same
    // bytes in the native name as in its code page 437 form.
    int n = MessageNumberOf(Text(name.substr(0, name.find('.'))));
    if (n > highest) highest = n;
  }
  highest_ = highest == 0 ? 1 : highest;
}

int MessageNumbering::FreeFrom(int from) const {
  for (int n = from < 1 ? 1 : from; n <= kLastMessageNumber; ++n)
    if (!taken_[n]) return n;
  return 0;
}

}  // namespace nodapex
