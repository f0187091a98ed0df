// binkd's outbound, as binkd's own configuration file names it, and whether
// binkd would call a node whose mail lies there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output/peers/config_reading.h"

namespace nodapex {

struct TosserConfigAccess;

// A node's address as a node line of binkd's configuration gives it, with
// what it leaves out taken as binkd takes it.
struct BinkdNode {
  long zone = 0, net = 0, node = 0, point = 0;
  std::string domain;
};

// What the program needs of binkd's configuration.
struct BinkdOutbound {
  // The file it was read from (its includes were read too).
  std::string configFile;
  // The outbound of the first domain that is not an alias, as configured,
  // without a "/" at its end.
  std::string path;
  std::string domain;
  // The zone whose mail lies in `path` itself; another zone's goes into
  // path.zzz.
  long defaultZone = 0;
  // A defnode line: binkd calls any node it has mail for.
  bool defnode = false;
  // The node lines.
  std::vector<BinkdNode> nodes;
};

// binkd's outbound in the configuration `bytes`, read from `file`, as binkd
// reads it: keywords in any case; "#" at the start of a word begins a
// comment; double quotes group and a backslash escapes one character;
// "domain NAME PATH ZONE [ROOT-DOMAIN]" and "domain NAME alias-for OTHER"
// (OTHER named before, names in any case); "address", "node" and "defnode"
// lines; "include FILE" reads FILE, once, by its identity, an include that
// cannot be read (or names a relative path, which binkd takes from the
// directory it runs in) passed over. Nothing when binkd would refuse what it
// reads of those statements (a domain named twice, an alias of an unknown
// domain, a zone that is no number, an address it cannot read, a node line
// before any address, no address at all), when the reading is spent, when
// the file is not text, when no domain is configured, and when the outbound
// is no path this program can propose and use: relative, Windows-style (a
// drive letter or a backslash), over 60 characters with its "/", or not in
// code page 437.
std::optional<BinkdOutbound> BinkdOutboundOf(ConfigReading& reading, const std::string& bytes,
                                             const std::string& file);

// The places binkd's configuration is looked for, in order: Debian's
// /etc/binkd/binkd.cfg, then /etc/binkd.cfg, /usr/local/etc/binkd.cfg,
// /etc/binkd/binkd.conf and /usr/local/etc/binkd.conf.
const std::vector<std::string>& BinkdConfigPlaces();
// Tests put places of their own (or none) in their stead; the reset brings
// binkd's back.
void SetBinkdConfigPlaces(std::vector<std::string> places);
void ResetBinkdConfigPlaces();

// binkd's outbound from the first of BinkdConfigPlaces that can be read.
// Never fails the run: a configuration that cannot be used gives nothing.
std::optional<BinkdOutbound> FindBinkdOutbound(const TosserConfigAccess& access);

// True when binkd, given mail for zone:net/node of its outbound's domain,
// calls that node: its configuration has a node line for it or a defnode.
bool BinkdCallsNode(const BinkdOutbound& outbound, long zone, long net, long node);

}  // namespace nodapex
