#include "nodelist/nodelist_line.h"

#include <gtest/gtest.h>

#include <string>

namespace nodapex {
namespace {

const char* const kEntry = ",3,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600,XA";
const char* const kHubEntry = "Hub,100,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600,XA";

// A line whose key starts at place `place` (from 1).
std::string KeyAt(int place, const std::string& key) {
  return std::string(place - 1, 'x') + key + ",1-555";
}

TEST(SearchKey, CutUpperCasedAndBlanksAsUnderscores) {
  EXPECT_EQ(SearchKey("John Doe"), Text("JOHN_DOE"));
  EXPECT_EQ(SearchKey(" Jos\x82  M\xA4" "ez "), Text("_JOS\x90__M\xA5" "EZ_"));
  EXPECT_EQ(SearchKey(Text(std::string(100, 'a'))), Text(std::string(80, 'A')));
  EXPECT_EQ(SearchKey(""), Text(""));
}

TEST(LineMatches, FirstOccurrenceAtPlaceTwoOrLaterInTheFirst80Characters) {
  struct Case { std::string line; const char* name; bool match; };
  const Case cases[] = {
      {kEntry, "John Doe", true},
      {kHubEntry, "John Doe", true},
      {",3,Some_BBS,Any_City_ST,JOHN_DOE,1-555", "john doe", true},
      {",3,Doeville_BBS,Any_City_ST,Jim_Roe,1-555", "Doe", true},  // anywhere in the line
      {";S John_Doe keeps this list", "John Doe", true},            // comments are lines too
      {"Hub,100,Net_Hub,Any_City_ST,Jim_Roe,1-555", "Hub", false},  // first at place 1
      {"Host,100,Hub_Net,Any_City_ST,Jim_Roe,1-555", "Hub", true},
      {"John_Doe,1-555", "John Doe", false},
      {KeyAt(2, "JOHN_DOE"), "John Doe", true},
      {KeyAt(73, "JOHN_DOE"), "John Doe", true},  // ends at character 80
      {KeyAt(74, "JOHN_DOE"), "John Doe", false}, // its last character is not read
      {KeyAt(90, "JOHN_DOE"), "John Doe", false},
      {",3,Caf\x90_BBS,Paris,Jim_Roe", "caf\x82", true},  // é typed, É listed
      {",3,Caf\x82_BBS,Paris,Jim_Roe", "CAF\x90", true},
      {",3,Caf\x82_BBS,Paris,Jim_Roe", "caf\x85", false}, // à has no capital here
      {kEntry, "", false},
      {"", "a", false},
      {",3,Some_BBS,Any_City_ST,John Doe,1-555", "John Doe", false},  // the key has "_"
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineMatches(c.line, SearchKey(c.name)), c.match)
        << '"' << c.line << "\" for \"" << c.name << '"';
}

TEST(TakeEntryFields, WordsByWhetherTheSecondIsANumber) {
  struct Case { std::string line; EntryFields want; };
  const Case cases[] = {
      {kEntry, {"Some_BBS", "Any_City_ST", "John_Doe", "1-555-555-1234"}},
      {kHubEntry, {"Some_BBS", "Any_City_ST", "John_Doe", "1-555-555-1234"}},
      // A system name that is a number reads as a keyword's entry: all shifts.
      {",3,123,Any_City_ST,John_Doe,1-555-555-1234,9600",
       {"Any_City_ST", "John_Doe", "1-555-555-1234", "9600"}},
      // An empty field shifts the later ones.
      {",3,,Any_City_ST,John_Doe,1-555-555-1234,9600",
       {"Any_City_ST", "John_Doe", "1-555-555-1234", "9600"}},
      {";S John_Doe keeps this list", {"John_Doe", "keeps", "this", "list"}},
      // The last word read runs to the end of what was read.
      {",3,Some_BBS,Any_City_ST,John_Doe,1-555 ", {"Some_BBS", "Any_City_ST", "John_Doe", "1-555 "}},
      // Only 80 characters are read: the phone is cut.
      {",3,Some_Very_Long_Bulletin_Board_System_Name_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600",
       {"Some_Very_Long_Bulletin_Board_System_Name_BBS", "Any_City_ST", "John_Doe", "1-555-555-"}},
      {",3", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    EntryFields got = TakeEntryFields(c.line);
    EXPECT_EQ(got.bbsName, c.want.bbsName) << c.line;
    EXPECT_EQ(got.city, c.want.city) << c.line;
    EXPECT_EQ(got.sysopName, c.want.sysopName) << c.line;
    EXPECT_EQ(got.bbsPhone, c.want.bbsPhone) << c.line;
  }
}

TEST(EntryFlags, AllAfterTheSpeedOfTheWholeLine) {
  struct Case { std::string line; const char* flags; };
  const std::string internet =
      ",3,Some_BBS,Any_City_ST,John_Doe,-Unpublished-,300,CM,XA,IBN:bbs.example.org,"
      "INA:bbs.example.org,ITN:60177,U,ENC";
  const Case cases[] = {
      {kEntry, "XA"},
      {kHubEntry, "XA"},
      // Beyond the 80 characters that the search and the four fields read.
      {internet, "CM,XA,IBN:bbs.example.org,INA:bbs.example.org,ITN:60177,U,ENC"},
      // Fields are counted by their commas, empty ones too.
      {",3,123,Any_City_ST,John_Doe,1-555-555-1234,9600,XA", "XA"},
      {",3,,Any_City_ST,John_Doe,1-555-555-1234,9600,XA", "XA"},
      {",3,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600", ""},
      {",3,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600,", ""},
      {",3", ""},
      {";S John_Doe,a,b,c,d,e,f,keeps,this", ""},  // a comment has none
  };
  for (const Case& c : cases) EXPECT_EQ(EntryFlags(c.line), Text(c.flags)) << c.line;
}

}  // namespace
}  // namespace nodapex
