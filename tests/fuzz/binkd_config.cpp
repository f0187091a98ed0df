// binkd's configuration reader on any files. The input is two files split at
// the first byte 0xFF: binkd.cfg and /etc/binkd/binkd.inc, which it may
// include. Whatever they hold, the reader ends, and an outbound it finds is
// one the netmail prompt can hold: absolute, without a backslash, at most
// 60 characters with its "/", named in a file.

#include <map>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "output/peers/binkd.h"
#include "output/peers/proposed_netmail_dir.h"

using namespace nodapex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::string rest = input.Rest();
  std::size_t split = rest.find('\xFF');
  std::map<std::string, std::string> files = {
      {"/etc/binkd/binkd.cfg", rest.substr(0, split)},
      {"/etc/binkd/binkd.inc", split == std::string::npos ? "" : rest.substr(split + 1)}};
  TosserConfigAccess access;
  access.read = [&](const NativePath& path) -> std::optional<std::string> {
    auto it = files.find(path.str());
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
  SetBinkdConfigPlaces({"/etc/binkd/binkd.cfg"});
  std::optional<BinkdOutbound> found = FindBinkdOutbound(access);
  if (found) {
    const std::string& p = found->path;
    FUZZ_CHECK(!p.empty() && p[0] == '/' && p.find('\\') == std::string::npos);
    FUZZ_CHECK(p.size() < 60 || p == "/");
    FUZZ_CHECK(found->defaultZone > 0);
    FUZZ_CHECK(found->configFile == "/etc/binkd/binkd.cfg");
    BinkdCallsNode(*found, 1, 482, 0);
  }
  return 0;
}
