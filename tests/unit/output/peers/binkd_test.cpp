// binkd's outbound from snippets of binkd's configuration, read as binkd
// reads them (the interoperability test asks binkd itself about the same
// table).

#include "output/peers/binkd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "binkd_config_cases.h"
#include "output/peers/proposed_netmail_dir.h"
#include "tosser_config_fixture.h"

namespace nodapex {
namespace {

using testing::BinkdConfigCases;
using testing::FakeSystem;

std::string Replaced(std::string s, const std::string& dir) {
  for (std::size_t at; (at = s.find('%')) != std::string::npos;) s.replace(at, 1, dir);
  return s;
}

std::string Written(const BinkdNode& n) {
  std::string s = std::to_string(n.zone) + ":" + std::to_string(n.net) + "/" + std::to_string(n.node);
  if (n.point != 0) s += "." + std::to_string(n.point);
  return s + "@" + n.domain;
}

std::vector<std::string> NodeLines(const BinkdOutbound& o) {
  std::vector<std::string> lines;
  for (const BinkdNode& n : o.nodes) lines.push_back(Written(n));
  if (o.defnode) lines.push_back("defnode");
  std::sort(lines.begin(), lines.end());
  return lines;
}

class BinkdConfig : public ::testing::Test {
 protected:
  void SetUp() override { SetBinkdConfigPlaces({"/etc/binkd/binkd.cfg"}); }
  void TearDown() override { ResetBinkdConfigPlaces(); }
};

TEST_F(BinkdConfig, SnippetsAsBinkdReadsThem) {
  for (const auto& c : BinkdConfigCases()) {
    SCOPED_TRACE(c.what);
    FakeSystem f;
    for (const auto& [name, bytes] : c.files)
      f.files[Replaced(name, "/etc/binkd")] = Replaced(bytes, "/etc/binkd");
    std::optional<BinkdOutbound> o = FindBinkdOutbound(f.Access());
    ASSERT_EQ(o.has_value(), !c.outbound.empty()) << (o ? o->path : "nothing");
    if (!o) continue;
    EXPECT_EQ(o->configFile, "/etc/binkd/binkd.cfg");
    EXPECT_EQ(o->path, c.outbound);
    EXPECT_EQ(o->domain, c.domain);
    EXPECT_EQ(o->defaultZone, c.zone);
    EXPECT_EQ(NodeLines(*o), c.nodes);
  }
}

TEST_F(BinkdConfig, TheFirstPlaceThatCanBeRead) {
  ResetBinkdConfigPlaces();
  const std::string config = "domain fidonet /srv/outb 2\n" + testing::kBinkdAddress;
  FakeSystem f;
  f.files = {{"/usr/local/etc/binkd.cfg", config},
             {"/etc/binkd/binkd.conf", "domain fidonet /srv/other 2\n" + testing::kBinkdAddress}};
  std::optional<BinkdOutbound> o = FindBinkdOutbound(f.Access());
  ASSERT_TRUE(o);
  EXPECT_EQ(o->path, "/srv/outb");
  EXPECT_EQ(f.reads, (std::vector<std::string>{"/etc/binkd/binkd.cfg", "/etc/binkd.cfg",
                                               "/usr/local/etc/binkd.cfg"}));
  // The first that can be read decides, even when binkd would refuse it.
  f.files["/etc/binkd.cfg"] = "domain fidonet /srv/outb x\n";
  EXPECT_FALSE(FindBinkdOutbound(f.Access()));
}

// Ten includes of the same file, spelt ten ways, in a file that includes
// itself: each file is read once, however it is named.
TEST_F(BinkdConfig, AnIncludeIsKnownByTheFileNotBySpelling) {
  FakeSystem f;
  std::string includes;
  for (int i = 1; i <= 10; ++i)
    includes += "include /etc/binkd" + std::string(i, '/') + "binkd.cfg\n";
  f.files["/etc/binkd/binkd.cfg"] =
      "domain fidonet /srv/outb 2\n" + testing::kBinkdAddress + includes;
  std::optional<BinkdOutbound> o = FindBinkdOutbound(f.Access());
  ASSERT_TRUE(o);
  EXPECT_EQ(o->path, "/srv/outb");
  EXPECT_EQ(f.reads, std::vector<std::string>{"/etc/binkd/binkd.cfg"});
}

// Past its budget a reading is passed over as malformed, whatever it found.
TEST_F(BinkdConfig, AReadingPastItsBudgetGivesNothing) {
  FakeSystem f;
  f.files = {{"/etc/a", "domain fidonet /srv/outb 2\n" + testing::kBinkdAddress + "include /etc/b\n"},
             {"/etc/b", std::string(64, '#') + "\n"}};
  const std::string& top = f.files["/etc/a"];
  struct Case {
    const char* what;
    ConfigBudget budget;
    bool found;
  };
  const Case cases[] = {
      {"within both", {top.size() + 65, 3}, true},
      {"one byte short", {top.size() + 64, 3}, false},
      {"one statement short", {top.size() + 65, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigReading reading(f.Access().read, nullptr, c.budget);
    std::optional<std::string> bytes = reading.Read(NativePath("/etc/a"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(BinkdOutboundOf(reading, *bytes, "/etc/a").has_value(), c.found);
  }
}

TEST_F(BinkdConfig, AFileThatIsNotTextGivesNothing) {
  FakeSystem f;
  f.files = {{"/etc/binkd/binkd.cfg",
              "domain fidonet /srv/outb 2\n" + testing::kBinkdAddress + std::string(1, '\0')}};
  EXPECT_FALSE(FindBinkdOutbound(f.Access()));
}

TEST(BinkdCallsNode, ANodeLineOfTheOutboundsDomainOrADefnode) {
  BinkdOutbound o;
  o.domain = "fidonet";
  o.nodes = {{1, 482, 0, 0, "FidoNet"}, {1, 482, 1, 1, "fidonet"}, {1, 482, 2, 0, "other"}};
  struct Case {
    long zone, net, node;
    bool defnode, calls;
  };
  const Case cases[] = {
      {1, 482, 0, false, true},   // its domain in another case
      {2, 482, 0, false, false},  // another zone
      {1, 482, 1, false, false},  // only a point of it
      {1, 482, 2, false, false},  // in another domain
      {1, 482, 3, true, true},    // defnode: any node
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.node));
    o.defnode = c.defnode;
    EXPECT_EQ(BinkdCallsNode(o, c.zone, c.net, c.node), c.calls);
  }
}

}  // namespace
}  // namespace nodapex
