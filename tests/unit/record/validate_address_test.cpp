#include "record/validate_address.h"

#include <gtest/gtest.h>

#include "record/node_application.h"

namespace nodapex {
namespace {

TEST(ValidateAddress, ThreeNumberWordsMakeAnAddress) {
  struct Case { const char* address; bool valid; const char* after; };
  const Case cases[] = {
      {"1:482/3", true, "1 482 3"},
      {"1/482/3", true, "1 482 3"},     // the separators are interchangeable
      {"1:482:3", true, "1 482 3"},
      {"1::482//3", true, "1  482  3"}, // runs of blanks count as one
      {"1:482/3 Home", true, "1 482 3 Home"},
      {"-1:482/3", true, "-1 482 3"},   // the number rule takes a sign
      {"1:$1E2/3", true, "1 $1E2 3"},   // and the "$" hexadecimal form
      {"+1:482/3", true, "+1 482 3"},
      {"482/3", false, "482 3"},
      {"1:482", false, "1 482"},
      {"1:482/3.1", false, "1 482 3.1"},
      {"1:482/x", false, "1 482 x"},
      {"1:482/3 ", false, "1 482 3 "},  // the third word keeps the trailing blank
      {"", false, ""},
      {"1:$/3", false, "1 $ 3"},
      {"1:99999999999/3", false, "1 99999999999 3"},
  };
  for (const Case& c : cases) {
    application.addressValid = true;
    Text address = c.address;
    ValidateAddress(address);
    EXPECT_EQ(application.addressValid, c.valid) << '"' << c.address << '"';
    EXPECT_EQ(address, Text(c.after)) << '"' << c.address << '"';
  }
  application = NodeApplication{};
}

// The words as typed, kept for the addresses built from them, and their values.
TEST(SplitAddress, WordsAsTypedAndTheirValues) {
  struct Case {
    const char* address;
    bool valid;
    const char *zone, *net, *node;
    int zoneNumber, netNumber, nodeNumber;
  } const cases[] = {
      {"1:482/3", true, "1", "482", "3", 1, 482, 3},
      {"1/482/0", true, "1", "482", "0", 1, 482, 0},
      {"1:482:3", true, "1", "482", "3", 1, 482, 3},
      {"01:$1E2/003 Home", true, "01", "$1E2", "003", 1, 0x1E2, 3},
      {"1::482//3", true, "1", "482", "3", 1, 482, 3},
      {"-1:70000/3", true, "-1", "70000", "3", -1, 4464, 3},  // the low 16 bits
      {"1:482/3 ", false, "1", "482", "3 ", 1, 482, 0},
      {"482/3", false, "482", "3", "", 482, 3, 0},
      {"1:x/3", false, "1", "x", "3", 1, 0, 3},
      {"", false, "", "", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    AddressParts p = SplitAddress(c.address);
    EXPECT_EQ(p.valid, c.valid);
    EXPECT_EQ(p.zone.str(), c.zone);
    EXPECT_EQ(p.net.str(), c.net);
    EXPECT_EQ(p.node.str(), c.node);
    EXPECT_EQ(p.zoneNumber, c.zoneNumber);
    EXPECT_EQ(p.netNumber, c.netNumber);
    EXPECT_EQ(p.nodeNumber, c.nodeNumber);
  }
}

TEST(ValidateAddress, NeverSetsTheFlag) {
  application.addressValid = false;
  Text address = "1:482/3";
  ValidateAddress(address);
  EXPECT_FALSE(application.addressValid);
  application = NodeApplication{};
}

}  // namespace
}  // namespace nodapex
