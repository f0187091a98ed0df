// Finding the sysop's *.msg netmail area in husky's and crashmail's
// configuration files, over snippets of those files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "output/config_words.h"
#include "output/crashmail_netmail_area.h"
#include "output/fidoconfig_netmail_area.h"
#include "output/peers/binkd.h"
#include "output/proposed_netmail_dir.h"

namespace nodapex {
namespace {

using Files = std::map<std::string, std::string>;
using Variables = std::map<std::string, std::string>;

// Files and environment variables the readers are given instead of the
// system's; what was asked for is noted.
struct FakeSystem {
  Files files;
  Variables environment;
  std::vector<std::string> here;  // entries of the current directory
  std::vector<std::string> writable;  // directories this user can create files in
  std::vector<std::string> reads;

  TosserConfigAccess Access() {
    TosserConfigAccess a;
    a.read = [this](const std::string& path) -> std::optional<std::string> {
      reads.push_back(path);
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
    a.environment = [this](const std::string& name) -> std::optional<std::string> {
      auto it = environment.find(name);
      if (it == environment.end()) return std::nullopt;
      return it->second;
    };
    a.inCurrentDirectory = [this](const std::string& name) {
      std::vector<std::string> found;
      for (const std::string& entry : here)
        if (SameWord(entry, name)) found.push_back(entry);
      return found;
    };
    a.canCreateFilesIn = [this](const std::string& dir) {
      return std::find(writable.begin(), writable.end(), dir) != writable.end();
    };
    return a;
  }
};

const char* const kNone = nullptr;

std::string Shown(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "nothing"; }

TEST(ConfigWords, BlanksTabsQuotesAndComments) {
  struct Case {
    const char* line;
    char comment;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", '\0', {}},
      {" \t ", '\0', {}},
      {"NETMAIL \"NETMAIL\"\t2:200/108.7  MSG \"/var/spool/ftn/net mail\"", ';',
       {"NETMAIL", "NETMAIL", "2:200/108.7", "MSG", "/var/spool/ftn/net mail"}},
      {"a \"unclosed quote", '\0', {"a", "unclosed quote"}},
      {"a \"\" b", '\0', {"a", "", "b"}},
      {"a b ; c", ';', {"a", "b"}},
      {"; all of it", ';', {}},
      {"a\";\" b;c", ';', {"a\";\"", "b;c"}},  // only at a word's start
      {"a \"; kept\" b", ';', {"a", "; kept", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ConfigWords(c.line, c.comment), c.words);
  }
}

TEST(CrashmailNetmailArea, TheFirstMsgArea) {
  struct Case {
    const char* name;
    std::string prefs;
    const char* path;
  };
  const Case cases[] = {
      {"as crashmail's example writes it",
       "SYSOP \"Johan Billing\"\nNETMAIL \"NETMAIL\" 2:200/108.7 MSG \"/var/spool/ftn/netmail\"\n",
       "/var/spool/ftn/netmail"},
      {"keywords in any case, values unquoted", "netmail NetMail 2:1/1 msg /srv/fido/net",
       "/srv/fido/net"},
      {"a blank inside quotes", "NETMAIL \"N\" 2:1/1 MSG \"/srv/net mail\" ; the netmail",
       "/srv/net mail"},
      {"CR LF line ends", "SYSOP \"X\"\r\nNETMAIL \"N\" 2:1/1 MSG \"/srv/n\"\r\n", "/srv/n"},
      {"a JAM area is passed over for the MSG one after it",
       "NETMAIL \"A\" 2:1/1 JAM \"/srv/jam\"\nNETMAIL \"B\" 2:1/2 MSG \"/srv/msg\"\n", "/srv/msg"},
      {"only JAM", "NETMAIL \"A\" 2:1/1 JAM \"/srv/jam\"\n", kNone},
      {"a pass-through area has no base and path", "NETMAIL \"A\" 2:1/1\n", kNone},
      {"an empty path", "NETMAIL \"A\" 2:1/1 MSG \"\"\n", kNone},
      {"commented out", "; NETMAIL \"A\" 2:1/1 MSG \"/a\"\n;NETMAIL \"B\" 2:1/1 MSG \"/b\"\n", kNone},
      {"an echomail area", "AREA \"BAD\" 2:1/1 MSG \"/srv/bad\"\n", kNone},
      {"the keyword must lead", "ROUTE NETMAIL 2:1/1 MSG /x\n", kNone},
      {"no text", std::string("NETMAIL \"N\" 2:1/1 MSG /x\n\0", 26), kNone},
      {"empty", "", kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> want;
    if (c.path) want = c.path;
    EXPECT_EQ(Shown(CrashmailNetmailPath(c.prefs)), Shown(want));
  }
}

struct FidoCase {
  const char* name;
  std::string config;  // read as /etc/ftn/config
  Files more;          // other files
  Variables environment;
  const char* path;
};

void CheckFidoconfig(const FidoCase& c) {
  SCOPED_TRACE(c.name);
  FakeSystem sys;
  sys.files = c.more;
  sys.environment = c.environment;
  TosserConfigAccess a = sys.Access();
  std::optional<std::string> want;
  if (c.path) want = c.path;
  EXPECT_EQ(Shown(FidoconfigNetmailPath(c.config, "/etc/ftn/config", a.read, a.environment)),
            Shown(want));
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

TEST(ProposedNetmailDir, WhichFileAndWhichTosser) {
  const std::string husky = "NetmailArea NetMail /srv/husky/netmail\n";
  const std::string crashmail = "NETMAIL \"NETMAIL\" 2:1/1 MSG \"/srv/crash/netmail/\"\n";
  struct Case {
    const char* name;
    Files files;
    Variables environment;
    std::vector<std::string> here;
    std::string proposal;
  };
  const Case cases[] = {
      {"nothing configured", {}, {}, {}, "/var/spool/ftn/netmail/"},
      {"husky's first place", {{"/etc/ftn/config", husky}}, {}, {}, "/srv/husky/netmail/"},
      {"its last place", {{"/usr/local/etc/fido/config", husky}}, {}, {}, "/srv/husky/netmail/"},
      {"the first place that can be read",
       {{"/etc/fido/config", husky}, {"/usr/local/etc/fido/config", "NetmailArea N /other\n"}}, {},
       {}, "/srv/husky/netmail/"},
      {"FIDOCONFIG names the file", {{"/home/f/config", husky}, {"/etc/ftn/config", "NetmailArea N /x\n"}},
       {{"FIDOCONFIG", "/home/f/config"}}, {}, "/srv/husky/netmail/"},
      {"and no other is read then", {{"/etc/ftn/config", husky}}, {{"FIDOCONFIG", "/home/f/gone"}},
       {}, "/var/spool/ftn/netmail/"},
      {"an empty FIDOCONFIG names none", {{"/etc/ftn/config", husky}}, {{"FIDOCONFIG", ""}}, {},
       "/srv/husky/netmail/"},
      {"husky before crashmail", {{"/etc/ftn/config", husky}, {"crashmail.prefs", crashmail}}, {},
       {"crashmail.prefs"}, "/srv/husky/netmail/"},
      {"crashmail when husky has no msg netmail area",
       {{"/etc/ftn/config", "NetmailArea N /srv/sq -b squish\n"}, {"crashmail.prefs", crashmail}},
       {}, {"crashmail.prefs"}, "/srv/crash/netmail/"},
      {"crashmail.prefs in any case", {{"CrashMail.Prefs", crashmail}}, {}, {"CrashMail.Prefs"},
       "/srv/crash/netmail/"},
      {"CMCONFIGFILE names crashmail's file",
       {{"/home/c/prefs", crashmail}, {"crashmail.prefs", "NETMAIL N 2:1/1 MSG /x\n"}},
       {{"CMCONFIGFILE", "/home/c/prefs"}}, {"crashmail.prefs"}, "/srv/crash/netmail/"},
      {"one / at the end", {{"/etc/ftn/config", "NetmailArea N /srv/n///\n"}}, {}, {}, "/srv/n/"},
      {"the root", {{"/etc/ftn/config", "NetmailArea N /\n"}}, {}, {}, "/"},
      {"a relative path stays relative", {{"crashmail.prefs", "NETMAIL N 2:1/1 MSG netmail\n"}}, {},
       {"crashmail.prefs"}, "netmail/"},
      {"a path longer than a text holds goes to the next tosser",
       {{"/etc/ftn/config", "NetmailArea N /" + std::string(260, 'n') + "\n"},
        {"crashmail.prefs", crashmail}},
       {}, {"crashmail.prefs"}, "/srv/crash/netmail/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem sys;
    sys.files = c.files;
    sys.environment = c.environment;
    sys.here = c.here;
    EXPECT_EQ(ProposedNetmailDir(sys.Access()), Text(c.proposal));
  }
}

TEST(ProposedNetmailDir, AUtf8PathBecomesCodePage437) {
  FakeSystem sys;
  sys.files = {{"/etc/ftn/config", "NetmailArea N /srv/f\xC3\xBC" "do\n"}};  // "ü"
  EXPECT_EQ(ProposedNetmailDir(sys.Access()), Text("/srv/f\x81" "do/"));
}

TEST(ProposedNetmailDir, ReadsOnlyWhatItNeeds) {
  FakeSystem sys;
  sys.files = {{"/etc/fido/config", "NetmailArea N /srv/n\n"}};
  sys.environment = {{"CMCONFIGFILE", "/home/c/prefs"}};
  ProposedNetmailDir(sys.Access());
  EXPECT_EQ(sys.reads, (std::vector<std::string>{"/etc/ftn/config", "/etc/fido/config"}));
}

// With no tosser's netmail area, binkd's outbound: binkd sends what lies
// there. Only one that this user can create files in is of use.
TEST(ProposedNetmailDir, BinkdsOutboundWhereNoTosserIsConfigured) {
  ResetBinkdConfigPlaces();
  const std::string binkd = "domain fidonet /var/spool/ftn/outb/ 2\naddress 2:5047/999\n";
  struct Case {
    const char* name;
    Files files;
    std::vector<std::string> writable;
    std::string proposal;
  };
  const Case cases[] = {
      {"binkd's outbound", {{"/etc/binkd/binkd.cfg", binkd}}, {"/var/spool/ftn/outb"},
       "/var/spool/ftn/outb/"},
      {"from another of binkd's places", {{"/usr/local/etc/binkd.conf", binkd}},
       {"/var/spool/ftn/outb"}, "/var/spool/ftn/outb/"},
      {"an outbound this user cannot write into", {{"/etc/binkd/binkd.cfg", binkd}}, {},
       "/var/spool/ftn/netmail/"},
      {"a configuration binkd would refuse",
       {{"/etc/binkd/binkd.cfg", "domain fidonet /var/spool/ftn/outb 2\n"}},
       {"/var/spool/ftn/outb"}, "/var/spool/ftn/netmail/"},
      {"husky's netmail area first",
       {{"/etc/binkd/binkd.cfg", binkd}, {"/etc/ftn/config", "NetmailArea N /srv/husky\n"}},
       {"/var/spool/ftn/outb"}, "/srv/husky/"},
      {"crashmail's too",
       {{"/etc/binkd/binkd.cfg", binkd}, {"crashmail.prefs", "NETMAIL N 2:1/1 MSG /srv/cm\n"}},
       {"/var/spool/ftn/outb"}, "/srv/cm/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem sys;
    sys.files = c.files;
    sys.writable = c.writable;
    if (c.files.count("crashmail.prefs")) sys.here = {"crashmail.prefs"};
    EXPECT_EQ(ProposedNetmailDir(sys.Access()), Text(c.proposal));
  }
}

}  // namespace
}  // namespace nodapex
