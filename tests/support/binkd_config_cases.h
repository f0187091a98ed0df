// Snippets of binkd's configuration and what the program reads in them: the
// table of the reader's unit test, which the interoperability test hands to
// binkd itself ("binkd -d" shows what binkd understood) to check that binkd
// reads each the same way, or differs where the program deliberately does.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace nodapex::testing {

// How binkd's own reading of a snippet compares with the program's.
enum class BinkdReads {
  Same,           // the same outbound, zone and node lines, or refused
  TakesThePath,   // binkd takes an outbound the program cannot propose or use
  RefusesInclude, // binkd refuses an include the program passes over
};

struct BinkdConfigCase {
  const char* what;
  // Name and bytes of each file, the configuration first; "%" in either
  // stands for the directory the files are in.
  std::vector<std::pair<std::string, std::string>> files;
  // What the program finds: the outbound (empty: nothing), its domain and
  // default zone, and the node lines, each "zone:net/node[.point]@domain"
  // ("defnode" for a defnode line), sorted.
  std::string outbound;  // empty: nothing
  std::string domain;
  long zone;
  std::vector<std::string> nodes;
  BinkdReads binkd = BinkdReads::Same;
};

inline const std::string kBinkdAddress = "address 2:5047/999@fidonet\n";

inline const std::vector<BinkdConfigCase>& BinkdConfigCases() {
  static const std::vector<BinkdConfigCase> cases = {
      {"Debian's sample: aliases, and a Windows outbound for another domain",
       {{"%/binkd.cfg",
         "domain fidonet /srv/ftn/outb 2\n"
         "domain fido        alias-for fidonet\n"
         "domain fidonet.org alias-for fidonet\n"
         "domain pascalnet d:\\\\fido\\\\outbound\\\\pascalne 115\n"
         "address 2:5047/999@fidonet 2:5020/999.1@fidonet\n"}},
       "/srv/ftn/outb", "fidonet", 2, {}},
      {"keywords in any case, the outbound's trailing / dropped",
       {{"%/binkd.cfg", "DOMAIN FidoNet /srv/ftn/outb/ 1\nAddress 1:482/999\n"}},
       "/srv/ftn/outb", "FidoNet", 1, {}},
      {"a root domain after the zone",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 2 binkp.net\n" + kBinkdAddress}},
       "/srv/outb", "fidonet", 2, {}},
      {"# begins a comment only at the start of a word",
       {{"%/binkd.cfg", "# domain other /srv/other 1\n\tdomain fidonet /srv/o#b 2 # the outbound\n" +
                            kBinkdAddress}},
       "/srv/o#b", "fidonet", 2, {}},
      {"a quoted outbound with a blank, and a quote escaped in it",
       {{"%/binkd.cfg", "domain fidonet \"/srv/my \\\"ftn\\\" outb\" 2\n" + kBinkdAddress}},
       "/srv/my \"ftn\" outb", "fidonet", 2, {}},
      {"a blank escaped with a backslash",
       {{"%/binkd.cfg", "domain fidonet /srv/my\\ outb 2\n" + kBinkdAddress}},
       "/srv/my outb", "fidonet", 2, {}},
      {"a Windows outbound first",
       {{"%/binkd.cfg", "domain fidonet d:\\\\fido\\\\outbound 2\n" + kBinkdAddress}},
       "", "", 0, {}, BinkdReads::TakesThePath},
      {"a relative outbound, which binkd takes from where it runs",
       {{"%/binkd.cfg", "domain fidonet outb 2\n" + kBinkdAddress}},
       "", "", 0, {}, BinkdReads::TakesThePath},
      {"an outbound of 60 characters with its /",
       {{"%/binkd.cfg", "domain fidonet /srv/" + std::string(54, 'o') + " 2\n" + kBinkdAddress}},
       "/srv/" + std::string(54, 'o'), "fidonet", 2, {}},
      {"one of 61, which the prompt cannot hold",
       {{"%/binkd.cfg", "domain fidonet /srv/" + std::string(55, 'o') + " 2\n" + kBinkdAddress}},
       "", "", 0, {}, BinkdReads::TakesThePath},
      {"an outbound outside code page 437",
       {{"%/binkd.cfg", "domain fidonet /srv/\xE2\x82\xAC 2\n" + kBinkdAddress}},
       "", "", 0, {}, BinkdReads::TakesThePath},
      {"an alias before its domain",
       {{"%/binkd.cfg", "domain fido alias-for fidonet\ndomain fidonet /srv/outb 2\n" + kBinkdAddress}},
       "", "", 0, {}},
      {"a domain named twice, in another case",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 2\ndomain FIDONET /srv/other 3\n" + kBinkdAddress}},
       "", "", 0, {}},
      {"a zone that is no number",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 2x\n" + kBinkdAddress}}, "", "", 0, {}},
      {"zone 0", {{"%/binkd.cfg", "domain fidonet /srv/outb 0\n" + kBinkdAddress}}, "", "", 0,
       {}},
      {"no domain", {{"%/binkd.cfg", kBinkdAddress}}, "", "", 0, {}},
      {"no address", {{"%/binkd.cfg", "domain fidonet /srv/outb 2\n"}}, "", "", 0, {}},
      {"an alias of an alias stands for the alias",
       {{"%/binkd.cfg",
         "domain fidonet /srv/outb 2\n"
         "domain fido alias-for FidoNet\n"
         "domain f3 alias-for fido\n" +
             kBinkdAddress +
             "node 1:482/0@fido 127.0.0.1\n"
             "node 1:482/1@F3 127.0.0.1\n"}},
       "/srv/outb", "fidonet", 2, {"1:482/0@fidonet", "1:482/1@fido"}},
      {"node lines completed from the first address",
       {{"%/binkd.cfg",
         "domain fidonet /srv/outb 2\n" + kBinkdAddress +
             "node 482/0 host.example.org\n"
             "NODE 1:482/0 -\n"
             "node 0 host\n"
             "node .1 host\n"
             "node 3:1/2.0@fidonet host\n"
             "node 4:5/6@other host\n"
             "node -bw 100 1:482/1 host\n"
             "node -nr 01:0482/02 host\n"}},
       "/srv/outb",
       "fidonet",
       2,
       {"1:482/0@fidonet", "1:482/1@fidonet", "1:482/2@fidonet", "2:482/0@fidonet",
        "2:5047/0@fidonet", "2:5047/999.1@fidonet", "3:1/2@fidonet", "4:5/6@other"}},
      {"a node's domain by its zone, else the first address's",
       {{"%/binkd.cfg",
         "domain fidonet /srv/outb 2\n"
         "domain other /srv/other 5\n"
         "address 3:1/1@other\n"
         "node 1:482/0 host\n"
         "node 2:1/1 host\n"
         "node 9/9 host\n"}},
       "/srv/outb", "fidonet", 2, {"1:482/0@other", "2:1/1@fidonet", "3:9/9@other"}},
      {"defnode",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 2\n" + kBinkdAddress + "Defnode -nr *\n"}},
       "/srv/outb", "fidonet", 2, {"defnode"}},
      {"a node line before the address",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 2\nnode 1:482/0 host\n" + kBinkdAddress}},
       "", "", 0, {}},
      {"a node address binkd cannot read",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 2\n" + kBinkdAddress + "node 1:482 host\n"}},
       "", "", 0, {}},
      {"an address without a zone",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 2\naddress 5047/999\n"}}, "", "", 0, {}},
      {"includes, read as if they stood there",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 1\nInclude %/binkd.inc\n"},
        {"%/binkd.inc", "address 1:482/999\ninclude \"%/nodes\"\n"},
        {"%/nodes", "node 1:482/0 127.0.0.1\n"}},
       "/srv/outb", "fidonet", 1, {"1:482/0@fidonet"}},
      {"an include that cannot be read is passed over, the rest read",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 1\ninclude %/missing\naddress 1:482/999\n"}},
       "/srv/outb", "fidonet", 1, {}, BinkdReads::RefusesInclude},
      {"a relative include, which binkd takes from where it runs",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 1\ninclude binkd.inc\naddress 1:482/999\n"},
        {"%/binkd.inc", "domain other /srv/other 2\n"}},
       "/srv/outb", "fidonet", 1, {}, BinkdReads::RefusesInclude},
      {"a file that includes itself is read once",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 1\naddress 1:482/999\ninclude %/binkd.cfg\n"}},
       "/srv/outb", "fidonet", 1, {}, BinkdReads::RefusesInclude},
      {"an include with no file named",
       {{"%/binkd.cfg", "domain fidonet /srv/outb 1\naddress 1:482/999\ninclude\n"}}, "", "", 0,
       {}},
  };
  return cases;
}

}  // namespace nodapex::testing
