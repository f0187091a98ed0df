#include "platform/native_files.h"

#include <cerrno>

#include "platform/dos.h"
#include "platform/files.h"
#include "platform/names.h"

extern char** environ;

namespace nodapex {

std::string NativeEnvironment(const std::string& name, NameCase match) {
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry = *e;
    std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = entry.substr(0, eq);
    if (match == NameCase::Exact ? key == name : SameNameIgnoringCase(key, name))
      return std::string(entry.substr(eq + 1));
  }
  return std::string();
}

bool ReadRegularFile(const NativePath& path, std::string& bytes) {
  bytes.clear();
  InputFile in;
  if (!in.TryOpen(path, TextFromNative(path.str()))) return false;
  // Straight into the result, in as few reads as the system allows; a file
  // that grows meanwhile is read to its new end.
  bytes.resize(static_cast<std::size_t>(in.Size()) + 1);
  std::size_t done = 0;
  while (true) {
    if (done == bytes.size()) bytes.resize(bytes.size() * 2);
    long n = in.Read(bytes.data() + done, bytes.size() - done);
    if (n < 0) in.Fail(IoOp::Read, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  in.Close();
  return true;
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
