// The netmail directory proposed from the tossers' configuration files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/peers/binkd.h"
#include "output/peers/proposed_netmail_dir.h"
#include "tosser_config_fixture.h"

namespace nodapex {
namespace {

using testing::FakeSystem;
using testing::Files;
using testing::Variables;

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
      {"a path from the home directory", {{"/etc/ftn/config", "NetmailArea N ~/fido/netmail\n"}},
       {}, {}, "~/fido/netmail/"},
      // Relative to wherever the tosser runs, which is not known here.
      {"a relative path goes to the next tosser",
       {{"/etc/ftn/config", "NetmailArea N netmail\n"}, {"crashmail.prefs", crashmail}}, {},
       {"crashmail.prefs"}, "/srv/crash/netmail/"},
      {"and so do a home directory's by name and a drive's",
       {{"/etc/ftn/config", "NetmailArea N ~fido/netmail\n"},
        {"crashmail.prefs", "NETMAIL N 2:1/1 MSG C:\\FD\\MAIL\n"}},
       {}, {"crashmail.prefs"}, "/var/spool/ftn/netmail/"},
      {"crashmail's relative path", {{"crashmail.prefs", "NETMAIL N 2:1/1 MSG netmail\n"}}, {},
       {"crashmail.prefs"}, "/var/spool/ftn/netmail/"},
      // The netmail prompt holds 60 characters.
      {"60 characters with the /", {{"/etc/ftn/config", "NetmailArea N /" + std::string(58, 'n') + "\n"}},
       {}, {}, "/" + std::string(58, 'n') + "/"},
      {"61 go to the next tosser",
       {{"/etc/ftn/config", "NetmailArea N /" + std::string(59, 'n') + "///\n"},
        {"crashmail.prefs", crashmail}},
       {}, {"crashmail.prefs"}, "/srv/crash/netmail/"},
      {"so do longer than a text holds",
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
  // The prompt's 60 are characters, not bytes.
  std::string utf8 = "/";
  for (int i = 0; i < 58; ++i) utf8 += "\xC3\xBC";
  sys.files = {{"/etc/ftn/config", "NetmailArea N " + utf8 + "\n"}};
  EXPECT_EQ(ProposedNetmailDir(sys.Access()), Text("/" + std::string(58, '\x81') + "/"));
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
