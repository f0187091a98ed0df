// The rules of the stored message: its date, numbers, addresses and header bytes.

#include <gtest/gtest.h>

#include "output/build_message_header.h"
#include "output/message_date_text.h"
#include "output/message_number_of.h"
#include "output/split_message_addresses.h"

namespace nodapex {
namespace {

TEST(MessageDateText, DayMonthYearTwoBlanksTime) {
  const std::pair<DateTime, const char*> cases[] = {
      {{2026, 3, 5, 9, 7, 3}, "05 Mar 26  09:07:03"},
      {{1999, 12, 31, 23, 59, 59}, "31 Dec 99  23:59:59"},
      {{2000, 1, 1, 0, 0, 0}, "01 Jan 00  00:00:00"},
      {{2105, 10, 10, 10, 10, 10}, "10 Oct 05  10:10:10"},
  };
  for (auto& [when, text] : cases) EXPECT_EQ(MessageDateText(when), Text(text)) << text;
}

TEST(MessageNumberOf, TheNumberBeforeTheFirstDot) {
  const std::pair<const char*, int> cases[] = {
      {"README.MSG", 0}, {"0007.msg", 7},   {"0.MSG", 0},       {"1.msg", 1},
      {"", 0},           {".msg", 0},       {"12", 12},         {"5.old.msg", 5},
      {"-3.msg", -3},    {"70000.msg", 4464}, {"$1F.msg", 31},  {"99999999999.msg", 0},
  };
  for (auto [name, number] : cases) EXPECT_EQ(MessageNumberOf(name), number) << name;
}

TEST(SplitMessageAddresses, ThreeWordsOfEach) {
  MessageAddresses m = SplitMessageAddresses("2 250 0", "3 633 70000 Home");
  EXPECT_EQ(m.ncZone, 2);
  EXPECT_EQ(m.ncNet, 250);
  EXPECT_EQ(m.ncNode, 0);
  EXPECT_EQ(m.ownZone, 3);
  EXPECT_EQ(m.ownNet, 633);
  EXPECT_EQ(m.ownNode, 4464);  // the low 16 bits
  MessageAddresses odd = SplitMessageAddresses("-1 x", "");
  EXPECT_EQ(odd.ncZone, -1);
  EXPECT_EQ(odd.ncNet, 0);
  EXPECT_EQ(odd.ncNode, 0);
  EXPECT_EQ(odd.ownZone, 0);
}

MessageHeader Addressed(int dz, int dn, int dd, int oz, int on, int od) {
  MessageHeader h;
  h.destZone = static_cast<std::uint16_t>(dz);
  h.destNet = static_cast<std::uint16_t>(dn);
  h.destNode = static_cast<std::uint16_t>(dd);
  h.origZone = static_cast<std::uint16_t>(oz);
  h.origNet = static_cast<std::uint16_t>(on);
  h.origNode = static_cast<std::uint16_t>(od);
  return h;
}

TEST(BuildMessageHeader, HeaderBytesFieldByField) {
  MessageHeader h = Addressed(1, 482, 0, 1, 482, 999);
  h.fromName = "John Smith";
  h.toName = "NetWork Coordinator";
  h.subject = "/home/john/Smith.App";
  h.dateTime = "05 Mar 26  09:07:03";
  h.attribute = 0x0191;
  h.cost = 0x1234;
  Text kludge = "left over";
  std::string bytes = BuildMessageHeader(h, kludge);
  std::string expected = std::string("John Smith") + std::string(26, '\0') +
                         "NetWork Coordinator" + std::string(17, '\0') +
                         "/home/john/Smith.App" + std::string(52, '\0') +
                         "05 Mar 26  09:07:03" + std::string(1, '\0');
  const unsigned char words[] = {
      0x00, 0x00,  // timesRead
      0x00, 0x00,  // destNode 0
      0xE7, 0x03,  // origNode 999
      0x34, 0x12,  // cost
      0xE2, 0x01,  // origNet 482
      0xE2, 0x01,  // destNet 482
      0x01, 0x00,  // destZone
      0x01, 0x00,  // origZone
      0x00, 0x00,  // destPoint
      0x00, 0x00,  // origPoint
      0x00, 0x00,  // replyTo
      0x91, 0x01,  // attribute: private, file attached, kill/sent, local
      0x00, 0x00,  // nextReply
  };
  expected.append(reinterpret_cast<const char*>(words), sizeof words);
  ASSERT_EQ(expected.size(), 190u);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(kludge, Text());
}

TEST(BuildMessageHeader, TextsKeepAByteZeroInTheirRoom) {
  MessageHeader h = Addressed(1, 1, 1, 1, 1, 1);
  h.fromName = Text(std::string(40, 'F'));
  h.subject = Text(std::string(80, 'S'));
  h.dateTime = Text(std::string(25, 'D'));
  Text kludge;
  std::string bytes = BuildMessageHeader(h, kludge);
  ASSERT_EQ(bytes.size(), 190u);
  EXPECT_EQ(bytes.substr(0, 36), std::string(35, 'F') + '\0');
  EXPECT_EQ(bytes.substr(72, 72), std::string(71, 'S') + '\0');
  EXPECT_EQ(bytes.substr(144, 20), std::string(19, 'D') + '\0');
}

TEST(BuildMessageHeader, ZoneKludges) {
  struct Case {
    const char* what;
    MessageHeader header;
    std::string kludge;
  } const cases[] = {
      {"both in zone 1", Addressed(1, 482, 0, 1, 482, 3), ""},
      {"both in zone 2", Addressed(2, 250, 0, 2, 250, 999),
       "\x01INTL 2:250/0.0 2:250/999.0\r\x01" "FMPT .0\r\x01" "TOPT .0"},
      {"NC in zone 1, applicant in zone 3", Addressed(1, 482, 0, 3, 633, 7),
       "\x01INTL 1:482/0.0 3:633/7.0"},
      {"a zone of -1 is 65535", Addressed(-1, 1, 2, 1, 1, 3),
       "\x01INTL 65535:1/2.0 1:1/3.0\r\x01" "FMPT .0\r\x01" "TOPT .0"},
      {"cut at 50 in the middle of a line", Addressed(32767, 32767, 32767, 32767, 32767, 32767),
       "\x01INTL 32767:32767/32767.0 32767:32767/32767.0\r\x01" "FMP"},
  };
  for (const Case& c : cases) {
    Text kludge;
    std::string bytes = BuildMessageHeader(c.header, kludge);
    EXPECT_EQ(kludge.str(), c.kludge) << c.what;
    EXPECT_EQ(bytes.substr(190), c.kludge) << c.what;
  }
}

}  // namespace
}  // namespace nodapex
