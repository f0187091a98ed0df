#include "record/nodelist_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/build_nodelist_line.h"

namespace nodapex {
namespace {

std::string Joined(const std::vector<Text>& flags) {
  std::string out;
  for (const Text& f : flags) out += "[" + f.str() + "]";
  return out;
}

TEST(NodelistFlags, SplitTakesEachFlagWithoutBlanksAndLeavesEmptyOnesOut) {
  struct Case { const char* flags; const char* want; };
  const Case cases[] = {
      {"", ""},
      {"XA", "[XA]"},
      {"XA,IBN:bbs.example.org:24555,U,ENC", "[XA][IBN:bbs.example.org:24555][U][ENC]"},
      {",XA,,CM,", "[XA][CM]"},
      {" XA , CM ", "[XA][CM]"},
      {"INA:a b", "[INA:a b]"},  // inside, a blank stays for the line's "_" rule
  };
  for (const Case& c : cases) EXPECT_EQ(Joined(SplitFlags(c.flags)), c.want) << c.flags;
}

// The flags the lists and questions decide, as the program has them.
const std::vector<Text> kAsked = {"MNP", "V29", "V32",  "V42", "H96", "HST", "H14", "V42b",
                                  "H16", "V32b", "V34", "MAX", "PEP", "CSP", "ZYX", "XA",
                                  "XB",  "XX",  "XC",   "XR",  "XP",  "XW",  "CM",  "MO"};

TEST(NodelistFlags, KeptAreTheEntrysOthersInItsOrderWithTheUserFlagsLast) {
  struct Case { const char* entry; const char* kept; };
  const Case cases[] = {
      {"", ""},
      {"XA,CM,MO", ""},
      // An internet node's entry: the answers decide XA and CM, the rest stays.
      {"XA,IBN:bbs.example.org,INA:bbs.example.org,U,ENC", "IBN:bbs.example.org,INA:bbs.example.org,U,ENC"},
      {"CM,IBN,ITN,IVM,INA:bbs.example.org", "IBN,ITN,IVM,INA:bbs.example.org"},
      // Letter case does not make another flag: V32B is V32b, cm is CM.
      {"V32B,V42B,cm,Xa,IBN", "IBN"},
      // Other modem flags and the time, node-list and speed-like flags stay.
      {"V32T,VFC,LO,T#00,ENC,Tab", "V32T,VFC,LO,T#00,ENC,Tab"},
      {"IBN,IBN", "IBN,IBN"},  // as listed
      // The user part keeps its place and flags; one the answers decide goes.
      {"U,ENC,NEC", "U,ENC,NEC"},
      {"IBN,UENC,NEC", "IBN,UENC,NEC"},  // an old-style user flag starts it too
      {"IBN,u,enc", "IBN,u,enc"},
      {"IBN,U,V34,ENC", "IBN,U,ENC"},
      // A bare U left without its flags goes; one listed bare stays.
      {"IBN,U,V34", "IBN"},
      {"IBN,U", "IBN,U"},
      {"IBN,UV34", "IBN,UV34"},
      {" IBN , ,ENC ", "IBN,ENC"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptFlags(c.entry, kAsked), Text(c.kept)) << c.entry;
  EXPECT_EQ(KeptFlags("XA,IBN", {}), Text("XA,IBN"));
}

TEST(NodelistFlags, TheLineHasTheAnswersFlagsAndThenTheKeptOnes) {
  struct Case { const char* speed; const char* extra; const char* kept; const char* tail; };
  const Case cases[] = {
      // A new application: no kept flags, the line as ever, a trailing ","
      // included when the answers give no extra flag.
      {"9600,V32b,V42b", "XA,CM,MO", "", ",9600,V32b,V42b,XA,CM,MO"},
      {"2400", "", "", ",2400,"},
      {"9600,V32b,V42b", "XA,CM", "IBN:bbs.example.org,INA:bbs.example.org,U,ENC",
       ",9600,V32b,V42b,XA,CM,IBN:bbs.example.org,INA:bbs.example.org,U,ENC"},
      {"2400", "", "IBN,U,ENC", ",2400,IBN,U,ENC"},
      {"2400", "", "INA:a b", ",2400,INA:a_b"},
  };
  for (const Case& c : cases) {
    NodeApplication a;
    a.isUpdate = true;
    a.currentNode = "3";
    a.bbsName = "Some BBS";
    a.city = "Any City";
    a.state = "ST";
    a.sysopName = "John Doe";
    a.bbsPhone = "-Unpublished-";
    a.speedFlags = c.speed;
    a.extraFlags = c.extra;
    a.keptFlags = c.kept;
    EXPECT_EQ(BuildNodelistLine(a),
              Text(std::string(",3,Some_BBS,Any_City_ST,John_Doe,-Unpublished-") + c.tail))
        << c.kept;
  }
}

TEST(NodelistFlags, TheLineWithItsKeptFlagsIsCutAt255) {
  NodeApplication a;
  a.nodeNumber = "999";
  a.bbsName = "Some BBS";
  a.city = "Dallas";
  a.state = "TX";
  a.sysopName = "John Smith";
  a.bbsPhone = "1-214-555-1234";
  a.speedFlags = "9600";
  a.extraFlags = "XA";
  a.keptFlags = Text("INA:" + std::string(150, 'h') + ",IBN:" + std::string(50, 'p') + ",U,ENC");
  Text line = BuildNodelistLine(a);
  const std::string head = ",999,Some_BBS,Dallas_TX,John_Smith,1-214-555-1234,9600,XA,INA:";
  ASSERT_EQ(line.size(), 255u);
  EXPECT_EQ(line.str().substr(0, head.size()), head);
  EXPECT_EQ(line.str().substr(head.size() + 150, 5), ",IBN:");
}

}  // namespace
}  // namespace nodapex
