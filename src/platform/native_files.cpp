#include "platform/native_files.h"

#include "platform/dos.h"
#include "platform/names.h"
#include "platform/output_file.h"

extern char** environ;

namespace nodapex {

std::string NativeEnvironment(const std::string& name, NameCase match) {
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry = *e;
    // Only the first "=" divides, so "A=b=c" has the value "b=c". A variable set to nothing looks
    // the same as a missing one.
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = entry.substr(0, eq);
    if (match == NameCase::Exact ? key == name : SameNameIgnoringCase(key, name))
      return std::string(entry.substr(eq + 1));
  }
  return std::string();
}

void ReplaceFileContents(const NativePath& path, const std::string& bytes) {
  ReplaceOptions options;
  options.followLink = true;
  options.keepOwner = true;
  options.keepSpecialBits = true;
  OutputFile out;
  out.Create(path, TextFromNative(path.str()), options);
  out.Write(bytes);
  out.Close();
}

}  // namespace nodapex
