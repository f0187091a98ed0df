#include "config/write_settings.h"

#include <cerrno>
#include <optional>

#include "config/patch_settings_image.h"
#include "config/search_directories.h"
#include "platform/dos.h"
#include "platform/input_file.h"
#include "platform/program_end.h"
#include "platform/names.h"
#include "platform/native_files.h"
#include "platform/paths.h"
#include "platform/system_programs.h"
#include "record/settings_block.h"

namespace nodapex {

// What DOS knew as "Nodapex.Exe".
constexpr char kExecutableName[] = "nodapex";

std::string WriteSettings() {
  const long long offset = SettingsFileOffset();
  NativePath systemCopy;  // the real path of the first copy passed over as the system's
  for (const std::string& dir : SearchDirectories(NativeEnvironment("Path"))) {
    for (const NativePath& candidate : EntriesNamed(NativePath(dir), kExecutableName)) {
      // A file larger than any whole file the program reads cannot be this
      // program: passed over, as one that cannot be opened.
      std::string bytes;
      if (ReadWholeFile(candidate, TextFromNative(candidate.str()), kWholeFileLimit, bytes,
                        WholeFileFailure::FatalOnceOpen) != WholeFile::Read)
        continue;
      // Another program of that name, or another build: left as it is.
      std::optional<std::string> patched = PatchSettingsImage(bytes, offset, settings);
      if (!patched) continue;
      // The package's own copy, however it was reached (a link to it, a
      // search path entry leading to its directory, or run there): left as
      // it is too, for the package manager to find it as it installed it.
      NativePath real = RealPath(candidate);
      if (real.empty()) FatalIoError(IoOp::Open, TextFromNative(candidate.str()), candidate, errno);
      if (InSystemProgramDirectory(real)) {
        if (systemCopy.empty()) systemCopy = real;
        continue;
      }
      ReplaceFileContents(candidate, *patched);
      return candidate.str();
    }
  }
  IoFailure failure{dosFileNotFound, Text("open ") + kExecutableName, 0, {}};
  if (!systemCopy.empty())
    failure.advice =
        systemCopy.str() + " belongs to the system; copy it into a directory and run /C there";
  FatalIoError(failure);
}

}  // namespace nodapex
