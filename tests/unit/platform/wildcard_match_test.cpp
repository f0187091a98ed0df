// Wildcards where a "*" could go many ways: each answer comes at once.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "platform/wildcard_match.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(Wildcards, StarsTakeTheRunThatLetsTheRestMatch) {
  struct Case { const char* pattern; const char* name; bool match; };
  const Case cases[] = {
      {"*aab", "aaab", true},      {"*ab*c", "abab.c", true},   {"a*a", "a", false},
      {"*.*", "a.b.c", true},      {"*.MSG", "a.b.MSG", true},  {"*?", "", true},
      {"*a?b", "aa.b", false},     {"*a?.b", "aa.b", true},     {"*x?", "xab", false},
      {"**.**", "NODELIST", true}, {"*?*?*?", "ab", true},      {"*.?", "a.", true},
      {"*A", "ba", true},          {"*b*", "aaa", false},       {"?*", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// Tried every way, these would take longer than anyone waits.
TEST(Wildcards, ManyStarsAgainstALongNameAnswerAtOnce) {
  const std::string name(200, 'a');
  struct Case { std::string pattern; bool match; };
  const Case cases[] = {
      {"*a*a*a*a*a*c", false},
      {"*a*a*a*a*a*a*a*a*a*a*a*a*c", false},
      {"*a*a*a*a*a*a*a*a*a*a*a*a*a", true},
      {"*?*?*?*?*?*?*?*?*?*?*?*?*b", false},
      {"*a*a*a*a*a*a.*", true},  // "NAME.*" matches a name without a dot
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(Text(c.pattern), Text(name)), c.match) << c.pattern;
  EXPECT_TRUE(WildcardMatch("*a*a*a*a*a*c", Text(name + "c")));
}

TEST(Wildcards, ADirectorySearchWithManyStarsEnds) {
  TempDir dir;
  ASSERT_EQ(mkdir("nl", 0755), 0);
  WriteFile("nl/" + std::string(200, 'a'), "");
  SearchRec rec;
  EXPECT_EQ(FindFirst("nl/*a*a*a*a*a*a*c", faAnyFile, rec), dosNoMoreFiles);
  ASSERT_EQ(FindFirst("nl/*a*a*a*a*a*a*a", faAnyFile, rec), dosOk);
  EXPECT_EQ(rec.name.str(), std::string(200, 'a'));
}

}  // namespace
}  // namespace nodapex
