#include "nodelist/find_sysop_entry.h"

#include <unistd.h>

#include <string>

#include "nodelist_fixture.h"

namespace nodapex {
namespace {

using testing::NodelistTest;

const char* const kLooking = "          Looking for you in the Nodelist       ";

TEST_F(NodelistTest, TheEntryFillsTheFourFieldsAndTheMessageStays) {
  application.nodelistBase = "nodelist.123";  // opened without regard to case
  term.RecordShows(true);
  term.Type("john doe\r");
  FindSysopEntry();
  EXPECT_EQ(application.bbsName, Text("Some_BBS"));
  EXPECT_EQ(application.city, Text("Any_City_ST"));
  EXPECT_EQ(application.sysopName, Text("John_Doe"));
  EXPECT_EQ(application.bbsPhone, Text("1-555-555-1234"));
  EXPECT_EQ(application.lookupName, Text("john doe"));  // kept as typed
  EXPECT_EQ(term.Bells(), 0);
  EXPECT_TRUE(term.EverShowed(13, "Enter Your Name As it Appears in the Nodelist"));
  EXPECT_EQ(std::string(kLooking).size(), 48u);
  EXPECT_EQ(screen().Row(14, 16, 63), kLooking);
  EXPECT_EQ(screen().At(16, 14).attr, Attr(4, 7));
  EXPECT_EQ(screen().At(63, 14).attr, Attr(4, 7));
}

TEST_F(NodelistTest, TheEntrysFlagsAreTakenFromItsWholeLine) {
  dir.Write("NODELIST.200",
            ";A FidoNet Nodelist\r\n"
            ",5,Inet_BBS,Any_City_ST,Jane_Roe,-Unpublished-,300,CM,XA,IBN:bbs.example.org,"
            "INA:bbs.example.org,ITN:60177,U,ENC\r\n"
            ",6,Other_BBS,Any_City_ST,Jim_Roe,1-555-555-4444,9600,XA\r\n");
  application.nodelistBase = "NODELIST.200";
  term.Type("Jane Roe\r");
  FindSysopEntry();
  EXPECT_EQ(application.sysopName, Text("Jane_Roe"));
  EXPECT_EQ(application.bbsPhone, Text("-Unpublished-"));
  EXPECT_EQ(application.entryFlags,
            Text("CM,XA,IBN:bbs.example.org,INA:bbs.example.org,ITN:60177,U,ENC"));

  Fresh();
  application.nodelistBase = "NODELIST.200";
  application.entryFlags = "kept";
  term.Type("Nobody Here\r");
  FindSysopEntry();
  EXPECT_EQ(application.entryFlags, Text("kept"));  // no match: nothing taken
}

TEST_F(NodelistTest, NamesFoundAndNot) {
  struct Case { const char* base; const char* name; const char* sysop; int bells; };
  const Case cases[] = {
      {"NODELIST.123", "Ren\x82 Roux", "Ren\x82_Roux", 0},
      {"NODELIST.123", "REN\x90 ROUX", "Ren\x82_Roux", 0},  // É typed, é listed
      {"~/NODELIST.123", "John Doe", "John_Doe", 0},
      {"NODELIST.123", "Nobody Here", "kept", 1},
      {"NODELIST.123", "", "kept", 1},
      {"NODELIST.123", "Host", "kept", 1},  // only at the first character of its line
  };
  for (const Case& c : cases) {
    Fresh();
    application.nodelistBase = c.base;
    application.sysopName = "kept";
    term.Type(std::string(c.name) + "\r");
    FindSysopEntry();
    EXPECT_EQ(application.sysopName, Text(c.sysop)) << c.name;
    EXPECT_EQ(term.Bells(), c.bells) << c.name;
  }
}

TEST_F(NodelistTest, ANodelistThatCannotBeOpenedOrReadIsFatal) {
  application.nodelistBase = "NODELIST.999";
  term.Type("John Doe\r");
  EXPECT_EXIT(FindSysopEntry(), ::testing::ExitedWithCode(2),
              "Runtime error 2 at open NODELIST\\.999\\.");
  // Reading the process's own memory from its start fails as a bad disk does.
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc to fail a read with";
  Fresh();
  application.nodelistBase = "/proc/self/mem";
  term.Type("John Doe\r");
  EXPECT_EXIT(FindSysopEntry(), ::testing::ExitedWithCode(100),
              "Runtime error 100 at read /proc/self/mem\\.");
}

}  // namespace
}  // namespace nodapex
