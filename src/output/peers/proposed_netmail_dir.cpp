#include "output/peers/proposed_netmail_dir.h"

#include <optional>

#include "output/peers/binkd.h"
#include "output/peers/crashmail.h"
#include "platform/dos.h"
#include "platform/input_file.h"
#include "platform/names.h"
#include "platform/native_files.h"
#include "platform/spool_files.h"

namespace nodapex {

namespace {

// Where Linux FidoNet setups keep their netmail (*.msg) area.
const char* const kDefaultNetmailDir = "/var/spool/ftn/netmail/";

// Larger files are no configuration of these tossers.
constexpr std::size_t kMostConfigBytes = 1 << 20;

// husky's own places for its configuration, after $FIDOCONFIG.
const char* const kFidoconfigPlaces[] = {"/etc/ftn/config", "/etc/fido/config",
                                         "/usr/local/etc/fido/config"};

// The file named by the environment variable `variable`, when it is set.
std::optional<NativePath> NamedFile(const TosserConfigAccess& access, const char* variable) {
  std::optional<std::string> named = access.environment(variable);
  if (!named || named->empty()) return std::nullopt;
  return NativePath(*named);
}

// The netmail area that `area` finds in the first of `files` that can be
// read, as a proposal. Each file starts a reading of its own, which `area`
// goes on with for what that file includes.
using AreaFinder = std::function<std::optional<std::string>(
    ConfigReading& reading, const std::string& bytes, const NativePath& path)>;
std::optional<Text> ProposalFrom(const TosserConfigAccess& access,
                                 const std::vector<NativePath>& files, const AreaFinder& area) {
  for (const NativePath& file : files) {
    ConfigReading reading(access.read, access.identify);
    std::optional<std::string> bytes = reading.Read(file);
    if (!bytes) continue;
    std::optional<std::string> dir = area(reading, *bytes, file);
    return dir ? NetmailDirProposal(*dir) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

Text ProposedNetmailDir(const TosserConfigAccess& access) {
  std::vector<NativePath> husky;
  for (const char* place : kFidoconfigPlaces) husky.emplace_back(place);
  if (std::optional<NativePath> named = NamedFile(access, "FIDOCONFIG")) husky = {*named};
  auto fidoconfig = [&](ConfigReading& reading, const std::string& bytes, const NativePath& path) {
    return FidoconfigNetmailPath(reading, bytes, path, access.environment);
  };
  if (std::optional<Text> proposal = ProposalFrom(access, husky, fidoconfig)) return *proposal;

  // crashmail's own default is crashmail.prefs in the directory it runs in.
  std::optional<NativePath> named = NamedFile(access, "CMCONFIGFILE");
  std::vector<NativePath> crashmail =
      named ? std::vector<NativePath>{*named} : access.inCurrentDirectory("crashmail.prefs");
  // crashmail reads one file: it has no include.
  auto prefs = [](ConfigReading&, const std::string& bytes, const NativePath&) {
    return CrashmailNetmailPath(bytes);
  };
  if (std::optional<Text> proposal = ProposalFrom(access, crashmail, prefs)) return *proposal;

  // binkd sends what lies in its outbound, where no tosser packs netmail.
  if (std::optional<BinkdOutbound> binkd = FindBinkdOutbound(access))
    if (access.canCreateFilesIn && access.canCreateFilesIn(NativePath(binkd->path)))
      if (std::optional<Text> proposal = NetmailDirProposal(binkd->path)) return *proposal;
  return kDefaultNetmailDir;
}

std::optional<Text> NetmailDirProposal(std::string dir) {
  const bool fromHome = dir == "~" || dir.starts_with("~/");
  if (!fromHome && !dir.starts_with('/')) return std::nullopt;
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  dir += '/';
  Text text = TextFromNative(dir);
  if (NativeName(text) != dir || text.length() > kNetmailPromptWidth) return std::nullopt;
  return text;
}

TosserConfigAccess SystemConfigAccess() {
  TosserConfigAccess access;
  access.read = [](const NativePath& path) -> std::optional<std::string> {
    std::string bytes;
    // Nothing here may end the program.
    if (ReadWholeFile(path, TextFromNative(path.str()), kMostConfigBytes, bytes,
                      WholeFileFailure::PassedOver) != WholeFile::Read)
      return std::nullopt;
    return bytes;
  };
  access.environment = [](const std::string& name) -> std::optional<std::string> {
    // FIDOCONFIG, CMCONFIGFILE and a fidoconfig's [NAME] are the tossers'
    // own variables, which they read by their exact names.
    std::string value = NativeEnvironment(name, NameCase::Exact);
    if (value.empty()) return std::nullopt;
    return value;
  };
  access.inCurrentDirectory = [](const std::string& name) {
    return EntriesNamed(NativePath(), name);
  };
  access.identify = [](const NativePath& path) -> std::optional<std::string> {
    std::string identity = FileIdentity(path);
    if (identity.empty()) return std::nullopt;
    return identity;
  };
  access.canCreateFilesIn = [](const NativePath& dir) { return CanCreateFilesIn(dir); };
  return access;
}

Text ProposedNetmailDir() { return ProposedNetmailDir(SystemConfigAccess()); }

}  // namespace nodapex
