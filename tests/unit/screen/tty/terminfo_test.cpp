// Where libtinfo looks for a terminal's description.

#include "screen/tty/terminfo.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace nodapex {
namespace {

// The lists one after the other.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(DescriptionFiles, InLibtinfosOrder) {
  const std::vector<std::string> system = {"/etc/terminfo/x/xt",      "/etc/terminfo/78/xt",
                                           "/lib/terminfo/x/xt",      "/lib/terminfo/78/xt",
                                           "/usr/share/terminfo/x/xt", "/usr/share/terminfo/78/xt"};
  struct Case {
    const char* name;
    std::string term;
    const char *terminfo, *home, *dirs;
    std::vector<std::string> files;
  } const cases[] = {
      {"the system's places alone", "xt", nullptr, nullptr, nullptr, system},
      {"$TERMINFO, then ~/.terminfo", "xt", "/t", "/h", nullptr,
       Joined({{"/t/x/xt", "/t/78/xt", "/h/.terminfo/x/xt", "/h/.terminfo/78/xt"}, system})},
      {"$TERMINFO_DIRS, an empty entry standing for the system's places", "xt", nullptr, "", "/a::/b",
       Joined({{"/a/x/xt", "/a/78/xt"}, system, {"/b/x/xt", "/b/78/xt"}, system})},
      {"no name a place could hold", "", "/t", "/h", nullptr, {}},
      {"a name with a slash", "../x", "/t", "/h", nullptr, {}},
      {"a hidden name", ".x", nullptr, nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DescriptionFiles(c.term, c.terminfo, c.home, c.dirs), c.files);
  }
}

}  // namespace
}  // namespace nodapex
