#include "output/peers/binkd.h"

#include <string_view>
#include <utility>

#include "output/peers/config_words.h"
#include "output/peers/proposed_netmail_dir.h"
#include "platform/dos.h"
#include "text/lines.h"

namespace nodapex {

namespace {

const std::vector<std::string> kBinkdPlaces = {
    "/etc/binkd/binkd.cfg", "/etc/binkd.cfg", "/usr/local/etc/binkd.cfg",
    "/etc/binkd/binkd.conf", "/usr/local/etc/binkd.conf"};

std::vector<std::string>& Places() {
  static std::vector<std::string> places = kBinkdPlaces;
  return places;
}

// More digits than any address or zone has; binkd's own reading of such a
// number wraps it round.
constexpr std::size_t kMostDigits = 9;

// The words of a line as binkd splits it: blanks and tabs between words, a
// double quote groups (and is left out), a backslash takes the character
// after it as it stands, and an unquoted "#" at the start of a word ends the
// line.
std::vector<std::string> BinkdWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && IsConfigBlank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') break;
    std::string word;
    bool quoted = false;
    for (; at < line.size() && (quoted || !IsConfigBlank(line[at])); ++at) {
      if (line[at] == '"') {
        quoted = !quoted;
      } else if (line[at] == '\\' && at + 1 < line.size()) {
        word += line[++at];
      } else {
        word += line[at];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

// A number of decimal digits only, as binkd takes zones, nets and nodes.
bool ReadNumber(std::string_view s, long& value) {
  if (s.empty() || s.size() > kMostDigits) return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// An address as binkd writes it, [[zone:]net/]node[.point][@domain] or
// .point alone; the parts left out are 0 and `has` tells which were given.
struct WrittenAddress {
  long zone = 0, net = 0, node = 0, point = 0;
  bool hasZone = false, hasNet = false, hasNode = false;
  std::string domain;  // empty when none is given
};

bool ReadAddress(std::string_view s, WrittenAddress& a) {
  a = WrittenAddress();
  std::size_t at = s.find('@');
  if (at != std::string_view::npos) {
    a.domain = std::string(s.substr(at + 1));
    if (a.domain.empty() || a.domain.find('@') != std::string::npos) return false;
    s = s.substr(0, at);
  }
  std::size_t colon = s.find(':');
  if (colon != std::string_view::npos) {
    if (!ReadNumber(s.substr(0, colon), a.zone)) return false;
    a.hasZone = true;
    s = s.substr(colon + 1);
    if (s.find('/') == std::string_view::npos) return false;  // "1:482" names no node
  }
  std::size_t slash = s.find('/');
  if (slash != std::string_view::npos) {
    if (!ReadNumber(s.substr(0, slash), a.net)) return false;
    a.hasNet = true;
    s = s.substr(slash + 1);
  }
  std::size_t dot = s.find('.');
  std::string_view node = s.substr(0, dot);
  if (!node.empty() || a.hasNet) {
    if (!ReadNumber(node, a.node)) return false;
    a.hasNode = true;
  }
  if (dot != std::string_view::npos && !ReadNumber(s.substr(dot + 1), a.point)) return false;
  return a.hasNode || dot != std::string_view::npos;
}

struct Domain {
  std::string name;
  std::string path;        // empty for an alias
  long defaultZone = 0;
  std::string aliasFor;    // the domain named after alias-for, as declared
};

class BinkdReader {
 public:
  explicit BinkdReader(ConfigReading& reading) : reading_(reading) {}

  std::optional<BinkdOutbound> Read(const std::string& bytes, const std::string& file) {
    if (!ReadFile(bytes) || reading_.Spent() || !haveAddress_) return std::nullopt;
    for (const Domain& d : domains_) {
      if (!d.aliasFor.empty()) continue;
      if (!Usable(d.path)) return std::nullopt;
      BinkdOutbound found;
      found.configFile = file;
      found.path = d.path;
      found.domain = d.name;
      found.defaultZone = d.defaultZone;
      found.defnode = defnode_;
      found.nodes = std::move(nodes_);
      return found;
    }
    return std::nullopt;
  }

 private:
  // False when binkd would refuse the file.
  bool ReadFile(const std::string& bytes) {
    if (bytes.find('\0') != std::string::npos) return false;
    std::string_view rest = bytes, line;
    while (TakeLine(rest, line)) {
      std::vector<std::string> w = BinkdWords(line);
      if (w.empty()) continue;
      if (!reading_.Statement() || !Statement(w)) return false;
    }
    return true;
  }

  bool Statement(const std::vector<std::string>& w) {
    const std::string& keyword = w[0];
    if (SameWord(keyword, "domain")) return DomainLine(w);
    if (SameWord(keyword, "address")) return AddressLine(w);
    if (SameWord(keyword, "node")) return NodeLine(w);
    if (SameWord(keyword, "defnode")) {
      defnode_ = true;
      return true;
    }
    if (SameWord(keyword, "include")) return Include(w);
    return true;
  }

  const Domain* Find(std::string_view name) const {
    for (const Domain& d : domains_)
      if (SameWord(d.name, name)) return &d;
    return nullptr;
  }

  bool DomainLine(const std::vector<std::string>& w) {
    if (w.size() < 4 || w.size() > 5 || Find(w[1])) return false;
    Domain d;
    d.name = w[1];
    if (SameWord(w[2], "alias-for")) {
      const Domain* target = w.size() == 4 ? Find(w[3]) : nullptr;
      if (!target) return false;
      d.aliasFor = target->name;
    } else {
      if (!ReadNumber(w[3], d.defaultZone) || d.defaultZone == 0) return false;
      d.path = w[2];
      while (d.path.size() > 1 && d.path.back() == '/') d.path.pop_back();
    }
    domains_.push_back(std::move(d));
    return true;
  }

  // The domain an address names: an alias stands for the domain it names
  // (one step, as binkd takes it); a name binkd does not know stays as it is.
  std::string NamedDomain(const std::string& name) const {
    const Domain* d = Find(name);
    if (!d) return name;
    return d->aliasFor.empty() ? d->name : d->aliasFor;
  }

  // The first domain serving `zone` as its default, else `otherwise`.
  std::string DomainOfZone(long zone, const std::string& otherwise) const {
    for (const Domain& d : domains_)
      if (d.aliasFor.empty() && d.defaultZone == zone) return d.name;
    return otherwise;
  }

  bool AddressLine(const std::vector<std::string>& w) {
    if (domains_.empty()) return false;
    for (std::size_t i = 1; i < w.size(); ++i) {
      WrittenAddress a;
      if (!ReadAddress(w[i], a) || !a.hasZone) return false;
      if (haveAddress_) continue;
      // The first address: the domain it names, else the one serving its
      // zone, else the first domain.
      haveAddress_ = true;
      main_ = BinkdNode{a.zone, a.net, a.node, a.point,
                        a.domain.empty() ? DomainOfZone(a.zone, domains_.front().name)
                                         : NamedDomain(a.domain)};
    }
    return true;
  }

  bool NodeLine(const std::vector<std::string>& w) {
    // Options may come before the address; -bw and -pipe take a value.
    std::size_t i = 1;
    while (i < w.size() && w[i].size() > 1 && w[i][0] == '-')
      i += SameWord(w[i], "-bw") || SameWord(w[i], "-pipe") ? 2 : 1;
    WrittenAddress a;
    if (i >= w.size() || !haveAddress_ || !ReadAddress(w[i], a)) return false;
    BinkdNode n;
    n.zone = a.hasZone ? a.zone : main_.zone;
    n.net = a.hasNet ? a.net : main_.net;
    n.node = a.hasNode ? a.node : main_.node;
    n.point = a.point;
    n.domain = !a.domain.empty() ? NamedDomain(a.domain) : DomainOfZone(n.zone, main_.domain);
    nodes_.push_back(std::move(n));
    return true;
  }

  bool Include(const std::vector<std::string>& w) {
    if (w.size() != 2) return false;
    // binkd takes a relative name from the directory it runs in, which
    // cannot be known here.
    if (w[1].empty() || w[1][0] != '/') return true;
    std::optional<std::string> bytes = reading_.Read(NativePath(w[1]));
    return !bytes || ReadFile(*bytes);
  }

  // A path the netmail prompt can offer and this program can use: binkd
  // takes neither "~/" nor a backslash as this program does.
  static bool Usable(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\\') != std::string::npos) return false;
    return NetmailDirProposal(path).has_value();
  }

  ConfigReading& reading_;
  std::vector<Domain> domains_;
  bool haveAddress_ = false;
  BinkdNode main_;
  bool defnode_ = false;
  std::vector<BinkdNode> nodes_;
};

}  // namespace

std::optional<BinkdOutbound> BinkdOutboundOf(ConfigReading& reading, const std::string& bytes,
                                             const std::string& file) {
  return BinkdReader(reading).Read(bytes, file);
}

const std::vector<std::string>& BinkdConfigPlaces() { return Places(); }

void SetBinkdConfigPlaces(std::vector<std::string> places) { Places() = std::move(places); }

void ResetBinkdConfigPlaces() { Places() = kBinkdPlaces; }

std::optional<BinkdOutbound> FindBinkdOutbound(const TosserConfigAccess& access) {
  for (const std::string& place : BinkdConfigPlaces()) {
    ConfigReading reading(access.read, access.identify);
    std::optional<std::string> bytes = reading.Read(NativePath(place));
    if (bytes) return BinkdOutboundOf(reading, *bytes, place);
  }
  return std::nullopt;
}

bool BinkdCallsNode(const BinkdOutbound& outbound, long zone, long net, long node) {
  if (outbound.defnode) return true;
  for (const BinkdNode& n : outbound.nodes)
    if (n.zone == zone && n.net == net && n.node == node && n.point == 0 &&
        SameWord(n.domain, outbound.domain))
      return true;
  return false;
}

}  // namespace nodapex
