#include "config/write_settings.h"

#include <optional>

#include "config/patch_settings_image.h"
#include "config/search_directories.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/native_files.h"
#include "record/settings_block.h"

namespace nodapex {

// What DOS knew as "Nodapex.Exe".
constexpr char kExecutableName[] = "nodapex";

std::string WriteSettings() {
  const long long offset = SettingsFileOffset();
  for (const std::string& dir : SearchDirectories(NativeEnvironment("Path"))) {
    for (const NativePath& candidate : EntriesNamed(NativePath(dir), kExecutableName)) {
      std::string bytes;
      if (!ReadRegularFile(candidate, bytes)) continue;
      // Another program of that name, or another build: left as it is.
      std::optional<std::string> patched = PatchSettingsImage(bytes, offset, settings);
      if (!patched) continue;
      ReplaceFileContents(candidate, *patched);
      return candidate.str();
    }
  }
  FatalIoError(dosFileNotFound, Text("open ") + kExecutableName);
}

}  // namespace nodapex
