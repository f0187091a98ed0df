// binkd itself reads each snippet of the reader's table: "binkd -d" shows
// what it understood, which must be what the program reads, or differ just
// where the program deliberately does.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "binkd_config_cases.h"
#include "run_program.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::BinkdConfigCases;
using testing::BinkdReads;
using testing::ReadFile;
using testing::RunWithOutputTo;
using testing::TempDir;

// binkd refuses to start without these; the program reads none of them.
const char kSystemLines[] = "sysname x\nlocation y\nsysop z\nnodeinfo 115200,TCP,BINKP\n";

// What "binkd -d" printed for `config`, run from the root directory as its
// service is; empty when binkd could not be started.
std::string BinkdDump(const std::string& config, const std::string& log) {
  // Debian installs binkd in /usr/sbin, where a build's PATH need not look.
  int status = RunWithOutputTo({"sh", "-c", "cd / && exec /usr/sbin/binkd -d \"$1\"", "sh", config}, log);
  return status < 0 || status == 127 ? "" : ReadFile(log);
}

// binkd's dump: whether it refused the configuration, its domain lines and
// the addresses of its node lines ("defnode" for the defnode).
struct Understood {
  bool refused = false;
  std::vector<std::string> domains;
  std::vector<std::string> nodes;
};

Understood Parse(const std::string& dump) {
  // The dump begins with the files read; binkd prints none of it when it
  // refuses the configuration.
  Understood u;
  u.refused = true;
  std::istringstream lines(dump);
  std::string line, section;
  while (std::getline(lines, line)) {
    if (line.rfind("include ", 0) == 0 || line.rfind("Include ", 0) == 0) u.refused = false;
    if (line.rfind("    ", 0) != 0) {
      section = line.substr(0, line.find(' '));
      continue;
    }
    std::string item = line.substr(4);
    if (section == "domain") u.domains.push_back(item);
    if (section == "node") {
      std::string address = item.substr(0, item.find(' '));
      u.nodes.push_back(address == "0:0/0@defnode" ? "defnode" : address);
    }
  }
  std::sort(u.nodes.begin(), u.nodes.end());
  return u;
}

std::string Replaced(std::string s, const std::string& dir) {
  for (std::size_t at; (at = s.find('%')) != std::string::npos;) s.replace(at, 1, dir);
  return s;
}

TEST(BinkdConfigInterop, BinkdReadsTheSnippetsAsTheProgramDoes) {
  for (const auto& c : BinkdConfigCases()) {
    SCOPED_TRACE(c.what);
    TempDir dir(false);
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      std::string bytes = Replaced(c.files[i].second, dir.path());
      if (i == 0) bytes += kSystemLines;
      testing::WriteFile(Replaced(c.files[i].first, dir.path()), bytes);
    }
    const std::string dump = BinkdDump(Replaced(c.files[0].first, dir.path()), dir / "binkd.out");
    ASSERT_FALSE(dump.empty()) << "binkd (tools/deps.sh installs it) could not be run";
    const Understood u = Parse(dump);
    switch (c.binkd) {
      case BinkdReads::Same:
        ASSERT_EQ(u.refused, c.outbound.empty()) << dump;
        if (u.refused) break;
        for (const std::string& d : u.domains) {
          if (d.find(" alias-for ") != std::string::npos) continue;
          EXPECT_EQ(d, c.domain + " " + c.outbound + " " + std::to_string(c.zone)) << dump;
          break;
        }
        EXPECT_EQ(u.nodes, c.nodes) << dump;
        break;
      case BinkdReads::TakesThePath:
        EXPECT_FALSE(u.refused) << dump;
        ASSERT_FALSE(u.domains.empty()) << dump;
        break;
      case BinkdReads::RefusesInclude:
        EXPECT_TRUE(u.refused) << dump;
        break;
    }
  }
}

}  // namespace
}  // namespace nodapex
