// Finding the sysop's *.msg netmail area in husky's fidoconfig, over snippets
// of its files.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "output/peers/fidoconfig.h"
#include "output/peers/proposed_netmail_dir.h"
#include "tosser_config_fixture.h"

namespace nodapex {
namespace {

using testing::FakeSystem;
using testing::Files;
using testing::kNone;
using testing::Shown;
using testing::Variables;

struct FidoCase {
  const char* name;
  std::string config;  // read as /etc/ftn/config
  Files more;          // other files
  Variables environment;
  const char* path;
};

// The netmail path that a reading of /etc/ftn/config finds in `sys`.
std::optional<std::string> NetmailPathOf(FakeSystem& sys, const ConfigBudget& budget = {}) {
  TosserConfigAccess a = sys.Access();
  ConfigReading reading(a.read, a.identify, budget);
  const NativePath config("/etc/ftn/config");
  std::optional<std::string> bytes = reading.Read(config);
  if (!bytes) return std::nullopt;
  return FidoconfigNetmailPath(reading, *bytes, config, a.environment);
}

void CheckFidoconfig(const FidoCase& c) {
  SCOPED_TRACE(c.name);
  FakeSystem sys;
  sys.files = c.more;
  sys.files["/etc/ftn/config"] = c.config;
  sys.environment = c.environment;
  std::optional<std::string> want;
  if (c.path) want = c.path;
  EXPECT_EQ(Shown(NetmailPathOf(sys)), Shown(want));
}

TEST(FidoconfigNetmailArea, StatementsAndComments) {
  const FidoCase cases[] = {
      {"the statement", "NetmailArea NetMail /var/spool/ftn/msgbase/netmail -b msg\n", {}, {},
       "/var/spool/ftn/msgbase/netmail"},
      {"no base given means msg", "NetmailArea NetMail /srv/net -a 2:5020/1\n", {}, {}, "/srv/net"},
      {"NetArea, keywords and base in any case", "NETAREA NetMail /srv/net -B MSG\n", {}, {},
       "/srv/net"},
      {"tabs between the words", "\tNetmailArea\tNetMail\t/srv/net\t-b\tmsg\r\n", {}, {},
       "/srv/net"},
      {"Squish", "NetmailArea NetMail /srv/net -b Squish\n", {}, {}, kNone},
      {"JAM", "NetmailArea NetMail /srv/net -b jam\n", {}, {}, kNone},
      {"a Squish area before a msg one",
       "NetmailArea NetMail /srv/squish -b squish\nNetmailArea Other /srv/msg\n", {}, {},
       "/srv/msg"},
      {"the first msg area wins", "NetmailArea A /srv/a\nNetmailArea B /srv/b\n", {}, {}, "/srv/a"},
      {"pass-through", "NetmailArea NetMail passthrough\n", {}, {}, kNone},
      {"no path", "NetmailArea NetMail\nNetmailArea B /srv/b\n", {}, {}, "/srv/b"},
      {"an option where the path belongs", "NetmailArea NetMail -b msg\n", {}, {}, kNone},
      {"an echo area", "EchoArea NetMail /srv/echo -b msg\n", {}, {}, kNone},
      {"a comment line", "# NetmailArea A /srv/a\n  # NetmailArea B /srv/b\n", {}, {}, kNone},
      {"a comment after the statement", "NetmailArea A /srv/a # the netmail\n", {}, {}, "/srv/a"},
      {"# inside a word is no comment", "NetmailArea A /srv/a#1\n", {}, {}, "/srv/a#1"},
      {"commentChar sets another comment character",
       "commentChar ;\n; NetmailArea A /srv/a\nNetmailArea B /srv/#b ; netmail\n", {}, {},
       "/srv/#b"},
      {"commentChar may set the character it is written after",
       "commentChar #\n# NetmailArea A /srv/a\nNetmailArea B /srv/b\n", {}, {}, "/srv/b"},
      {"no text", std::string("NetmailArea A /srv/a\n\0", 22), {}, {}, kNone},
      {"a command is never run", "NetmailArea A `echo /srv/a`\nNetmailArea B /srv/b\n", {}, {},
       "/srv/b"},
  };
  for (const FidoCase& c : cases) CheckFidoconfig(c);
}

TEST(FidoconfigNetmailArea, VariablesAndIncludes) {
  const FidoCase cases[] = {
      {"a name set before", "set base=/var/fido\nNetmailArea A [base]/netmail\n", {}, {},
       "/var/fido/netmail"},
      {"a quoted value", "set base=\"/var/fido\"\nNetmailArea A [base]/netmail\n", {}, {},
       "/var/fido/netmail"},
      {"set after the statement counts not", "NetmailArea A [base]/n\nset base=/x\n", {}, {},
       kNone},
      {"the environment", "NetmailArea A [FTNROOT]/netmail\n", {}, {{"FTNROOT", "/srv/ftn"}},
       "/srv/ftn/netmail"},
      {"set goes before the environment", "set FTNROOT=/mine\nNetmailArea A [FTNROOT]/n\n", {},
       {{"FTNROOT", "/srv/ftn"}}, "/mine/n"},
      {"a name nobody set passes the statement over",
       "NetmailArea A [NOPE]/netmail\nNetmailArea B /srv/b\n", {}, {}, "/srv/b"},
      {"names in names", "set a=/srv\nset b=[a]/ftn\nNetmailArea A [b]/net\n", {}, {},
       "/srv/ftn/net"},
      {"an unclosed bracket stays", "NetmailArea A /srv/[a\n", {}, {}, "/srv/[a"},
      {"an absolute include", "include /etc/ftn/areas\n",
       {{"/etc/ftn/areas", "NetmailArea A /srv/a\n"}}, {}, "/srv/a"},
      {"a relative include is beside its includer", "include areas\n",
       {{"/etc/ftn/areas", "NetmailArea A /srv/a\n"}}, {}, "/srv/a"},
      {"an include named by a variable", "set cfg=/etc/ftn\ninclude [cfg]/areas\n",
       {{"/etc/ftn/areas", "NetmailArea A /srv/a\n"}}, {}, "/srv/a"},
      {"what an include sets counts after it", "include vars\nNetmailArea A [net]\n",
       {{"/etc/ftn/vars", "set net=/srv/net\n"}}, {}, "/srv/net"},
      {"an include that cannot be read", "include /nowhere\nNetmailArea A /srv/a\n", {}, {},
       "/srv/a"},
      {"the first statement wins across files", "include a\nNetmailArea B /srv/b\n",
       {{"/etc/ftn/a", "NetmailArea A /srv/a\n"}}, {}, "/srv/a"},
      {"a file is read once: includes that go round",
       "include a\nNetmailArea M /srv/main\n",
       {{"/etc/ftn/a", "include b\n"}, {"/etc/ftn/b", "include a\ninclude /etc/ftn/config\n"}}, {},
       "/srv/main"},
      {"a file included again is not read again",
       "include a\nset n=/second\ninclude a\nNetmailArea A [n]\n",
       {{"/etc/ftn/a", "set n=/first\n"}}, {}, "/second"},
      {"what a malformed include set is forgotten",
       "set net=/srv/good\ninclude bad\nNetmailArea A [net]\n",
       {{"/etc/ftn/bad", "set net=/srv/bad\nendif\n"}}, {}, "/srv/good"},
  };
  for (const FidoCase& c : cases) CheckFidoconfig(c);
}

TEST(FidoconfigNetmailArea, IncludesGoEightDeep) {
  // /etc/ftn/config includes f1, f1 includes f2, ... : f8 is 8 deep.
  for (int deepest : {8, 9}) {
    SCOPED_TRACE(deepest);
    Files files;
    for (int i = 1; i < deepest; ++i)
      files["/etc/ftn/f" + std::to_string(i)] = "include f" + std::to_string(i + 1) + "\n";
    files["/etc/ftn/f" + std::to_string(deepest)] = "NetmailArea A /srv/deep\n";
    CheckFidoconfig({"", "include f1\n", files, {}, deepest == 8 ? "/srv/deep" : kNone});
  }
}

// Ten includes of the file itself, each spelt another way: read by its
// spelling, the file would be read ten times over at each of 8 levels.
TEST(FidoconfigNetmailArea, AnIncludeIsKnownByTheFileNotBySpelling) {
  std::string config;
  for (int i = 1; i <= 10; ++i) config += "include ." + std::string(i + 1, '/') + "config\n";
  for (const char* area : {"", "NetmailArea A /srv/a\n"}) {
    SCOPED_TRACE(area);
    FakeSystem sys;
    sys.files = {{"/etc/ftn/config", config + area}};
    EXPECT_EQ(Shown(NetmailPathOf(sys)), Shown(*area ? std::optional<std::string>("/srv/a")
                                                     : std::nullopt));
    EXPECT_EQ(sys.reads, std::vector<std::string>{"/etc/ftn/config"});
  }
  // So too a file reached by another way round, and the file itself named
  // from a file it includes.
  FakeSystem sys;
  sys.files = {{"/etc/ftn/config", "include ../ftn/./areas\ninclude areas\nNetmailArea M [m]\n"},
               {"/etc/ftn/areas", "include /etc//ftn/config\nset m=/srv/[m]main\n"}};
  sys.environment = {{"m", ""}};
  EXPECT_EQ(Shown(NetmailPathOf(sys)), "\"/srv/main\"");
  EXPECT_EQ(sys.reads, (std::vector<std::string>{"/etc/ftn/config", "/etc/ftn/../ftn/./areas"}));
}

// The files, their statements and the values set have one budget: past it
// the configuration is passed over, whatever was found in it.
TEST(FidoconfigNetmailArea, AReadingPastItsBudgetGivesNothing) {
  FakeSystem sys;
  const std::string top = "include a\nset v=[w][w]\nNetmailArea A /srv/a\n";
  const std::string a = "set w=" + std::string(100, 'w') + "\n";
  sys.files = {{"/etc/ftn/config", top}, {"/etc/ftn/a", a}};
  // Read: both files; held: w (1 + 100 bytes) and v (1 + 200 bytes).
  const std::size_t bytes = top.size() + a.size() + 101 + 201;
  struct Case {
    const char* what;
    ConfigBudget budget;
    bool found;
  };
  const Case cases[] = {
      {"within both", {bytes, 4}, true},
      {"one byte short", {bytes - 1, 4}, false},
      {"one statement short", {bytes, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NetmailPathOf(sys, c.budget).has_value(), c.found);
  }
}

// "set a=[a][a]" doubles a value each time: a value that grows longer than
// any path is no longer known, and the budget holds what the rest grows to.
TEST(FidoconfigNetmailArea, ValuesMadeOfValuesStayBounded) {
  std::string doubling = "set a=xxxxxxxx\n";
  for (int i = 0; i < 16; ++i) doubling += "set a=[a][a]\n";  // 512 KiB, unbounded
  FakeSystem sys;
  sys.files = {{"/etc/ftn/config", doubling + "NetmailArea A /srv/[a]\nNetmailArea B /srv/b\n"}};
  EXPECT_EQ(Shown(NetmailPathOf(sys)), "\"/srv/b\"");
  // Values of 4 KiB, each of many names, soon spend the budget.
  std::string names = "set a=" + std::string(1024, 'x') + "\n";
  for (int i = 0; i < 3000; ++i) names += "set n" + std::to_string(i) + "=[a][a][a][a]\n";
  sys.files = {{"/etc/ftn/config", names + "NetmailArea A /srv/a\n"}};
  EXPECT_EQ(Shown(NetmailPathOf(sys)), "nothing");
}

TEST(FidoconfigNetmailArea, ConditionalBlocks) {
  const Variables kHpt = {{"TOSSER", "hpt"}};
  const FidoCase cases[] = {
      {"ifdef of the environment", "ifdef TOSSER\nNetmailArea A /a\nelse\nNetmailArea B /b\nendif\n",
       {}, kHpt, "/a"},
      {"ifdef of nothing", "ifdef TOSSER\nNetmailArea A /a\nelse\nNetmailArea B /b\nendif\n", {},
       {}, "/b"},
      {"ifndef", "ifndef TOSSER\nNetmailArea A /a\nendif\nNetmailArea B /b\n", {}, kHpt, "/b"},
      {"ifdef of a name set", "set here=1\nifdef here\nNetmailArea A /a\nendif\n", {}, {}, "/a"},
      {"if == decided", "if [TOSSER]==hpt\nNetmailArea A /a\nendif\n", {}, kHpt, "/a"},
      {"if != decided", "if [TOSSER] != hpt\nNetmailArea A /a\nendif\nNetmailArea B /b\n", {},
       kHpt, "/b"},
      {"quoted sides", "if \"[TOSSER]\" == \"hpt\"\nNetmailArea A /a\nendif\n", {}, kHpt, "/a"},
      {"elseif", "set t=b\nif [t]==a\nNetmailArea A /a\nelseif [t]==b\nNetmailArea B /b\nelse\n"
       "NetmailArea C /c\nendif\n", {}, {}, "/b"},
      {"else after branches not taken", "if x==y\nNetmailArea A /a\nelseif x==z\nNetmailArea B /b\n"
       "else\nNetmailArea C /c\nendif\n", {}, {}, "/c"},
      {"nested", "ifdef TOSSER\nifdef NOPE\nNetmailArea A /a\nelse\nNetmailArea B /b\nendif\nendif\n",
       {}, kHpt, "/b"},
      // [module] is the name each husky program sets for itself.
      {"undecided: both branches passed over",
       "if [module]==hpt\nNetmailArea A /a\nelse\nNetmailArea B /b\nendif\nNetmailArea C /c\n", {},
       {}, "/c"},
      {"undecided, then a branch known not taken, then else",
       "if [module]==hpt\nNetmailArea A /a\nelseif x==y\nNetmailArea B /b\nelse\nNetmailArea C /c\n"
       "endif\nNetmailArea D /d\n", {}, {}, "/d"},
      {"undecided, then a true branch: else is known not taken",
       "set p=/keep\nif [module]==hpt\nNetmailArea A /a\nelseif x==x\nNetmailArea B /b\nelse\n"
       "set p=/other\nendif\nNetmailArea C [p]\n", {}, {}, "/keep"},
      {"letter case decides nothing", "set os=UNIX\nif [os]==unix\nNetmailArea A /a\nendif\n"
       "NetmailArea B /b\n", {}, {}, "/b"},
      {"a comparison not understood", "if [TOSSER]=~h*\nNetmailArea A /a\nendif\nNetmailArea B /b\n",
       {}, kHpt, "/b"},
      {"inside a branch passed over nothing counts",
       "ifdef NOPE\ninclude a\nset x=1\nNetmailArea A /a\nendif\nNetmailArea B /b\n",
       {{"/etc/ftn/a", "NetmailArea I /i\n"}}, {}, "/b"},
      {"a name set in an undecided branch is not known after it",
       "set p=/a\nif [module]==hpt\nset p=/b\nendif\nNetmailArea A [p]\nNetmailArea B /c\n", {}, {},
       "/c"},
      {"nor may ifdef decide on it",
       "if [module]==hpt\nset p=1\nendif\nifdef p\nNetmailArea A /a\nelse\nNetmailArea B /b\nendif\n",
       {}, {}, kNone},
      {"an endif without if makes the file malformed", "endif\nNetmailArea A /a\n", {}, {}, kNone},
      {"so does an else after else",
       "ifdef NOPE\nelse\nelse\nendif\nNetmailArea A /a\n", {}, {}, kNone},
      {"and an if left open", "ifdef NOPE\nNetmailArea A /a\n", {}, {}, kNone},
  };
  for (const FidoCase& c : cases) CheckFidoconfig(c);
}

}  // namespace
}  // namespace nodapex
