// Finding the sysop's *.msg netmail area in crashmail's configuration, over
// snippets of its file.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "output/peers/crashmail.h"
#include "tosser_config_fixture.h"

namespace nodapex {
namespace {

using testing::kNone;
using testing::Shown;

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

}  // namespace
}  // namespace nodapex
