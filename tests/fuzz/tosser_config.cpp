// The tossers' configuration readers on any files. The input is up to four
// files, split at each byte 0xFF: the fidoconfig, two files it may include
// (as "a" and "b"), and a crashmail configuration. Whatever they hold, the
// readers end and propose a directory ending in "/", and a path found where
// no variable could be expanded stands in its file as written.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "output/peers/crashmail.h"
#include "output/peers/fidoconfig.h"
#include "output/peers/proposed_netmail_dir.h"

using namespace nodapex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::string rest = input.Rest();
  std::vector<std::string> parts(1);
  for (char c : rest) {
    if (c == '\xFF' && parts.size() < 4)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  parts.resize(4);
  std::map<std::string, std::string> files = {{"/etc/ftn/config", parts[0]},
                                              {"/etc/ftn/a", parts[1]},
                                              {"/etc/ftn/b", parts[2]},
                                              {"crashmail.prefs", parts[3]}};
  TosserConfigAccess access;
  access.read = [&](const NativePath& path) -> std::optional<std::string> {
    auto it = files.find(path.str());
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
  access.environment = [](const std::string& name) -> std::optional<std::string> {
    if (name == "FTN") return std::string("/srv/ftn");
    return std::nullopt;
  };
  access.inCurrentDirectory = [](const std::string&) {
    return std::vector<NativePath>{NativePath("crashmail.prefs")};
  };

  std::optional<std::string> crash = CrashmailNetmailPath(parts[3]);
  if (crash) {
    FUZZ_CHECK(!crash->empty());
    FUZZ_CHECK(parts[3].find(*crash) != std::string::npos);
  }

  ConfigReading reading(access.read, nullptr);
  const NativePath config("/etc/ftn/config");
  std::optional<std::string> husky;
  if (std::optional<std::string> bytes = reading.Read(config))
    husky = FidoconfigNetmailPath(reading, *bytes, config, access.environment);
  if (husky) {
    FUZZ_CHECK(!husky->empty());
    bool plain = true;
    for (int i = 0; i < 3; ++i)
      plain = plain && parts[i].find('[') == std::string::npos;
    bool inAFile = false;
    for (int i = 0; i < 3; ++i) inAFile = inAFile || parts[i].find(*husky) != std::string::npos;
    if (plain) FUZZ_CHECK(inAFile);
  }

  Text proposal = ProposedNetmailDir(access);
  FUZZ_CHECK(!proposal.empty() && proposal[proposal.length() - 1] == '/');
  return 0;
}
