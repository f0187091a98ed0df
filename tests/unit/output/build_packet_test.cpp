// The packet that binkd sends: a type 2+ header and one packed message,
// checked against bytes spelt out here.

#include "output/build_packet.h"

#include <gtest/gtest.h>

#include <string>

#include "record/version.h"

namespace nodapex {
namespace {

MessageHeader Header() {
  MessageHeader h;
  h.fromName = "John Smith";
  h.toName = "NetWork Coordinator";
  h.subject = "Smith.App";
  h.dateTime = "05 Mar 26  09:07:03";
  h.origZone = 1, h.origNet = 482, h.origNode = 999;
  h.destZone = 1, h.destNet = 482, h.destNode = 0;
  h.attribute = 0x0011;
  return h;
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

const DateTime kMade{2026, 3, 5, 9, 7, 3};

TEST(BuildPacket, HeaderAndMessageByteForByte) {
  const std::string text = "\x01INTL 1:482/0 1:482/999\r\r\n\x01PID: X\r\nHi\r\n";
  std::string expected = Bytes({
      0xE7, 0x03, 0x00, 0x00,              // origNode 999, destNode 0
      0xEA, 0x07, 0x02, 0x00, 0x05, 0x00,  // 2026, March (0 is January), the 5th
      0x09, 0x00, 0x07, 0x00, 0x03, 0x00,  // 09:07:03
      0x00, 0x00, 0x02, 0x00,              // baud, packet type 2
      0xE2, 0x01, 0xE2, 0x01,              // origNet, destNet 482
      0xFE, NODAPEX_VERSION_MAJOR,         // product code (low byte), revision
      0, 0, 0, 0, 0, 0, 0, 0,              // no password
      0x01, 0x00, 0x01, 0x00,              // QOrigZone, QDestZone
      0x00, 0x00,                          // AuxNet
      0x00, 0x01,                          // the capability word, byte-swapped
      0x00, NODAPEX_VERSION_MINOR,         // product code (high byte), revision
      0x01, 0x00,                          // the capability word: type 2+
      0x01, 0x00, 0x01, 0x00,              // origZone, destZone
      0x00, 0x00, 0x00, 0x00,              // origPoint, destPoint
      0, 0, 0, 0,                          // product data
      0x02, 0x00,                          // a packed message
      0xE7, 0x03, 0x00, 0x00,              // origNode, destNode
      0xE2, 0x01, 0xE2, 0x01,              // origNet, destNet
      0x11, 0x00,                          // Private, FileAttached
      0x00, 0x00,                          // cost
  });
  ASSERT_EQ(expected.size(), kPacketHeaderSize + 14);
  expected += std::string("05 Mar 26  09:07:03") + '\0';
  expected += std::string("NetWork Coordinator") + '\0' + "John Smith" + '\0' + "Smith.App" + '\0';
  expected += text + '\0';
  expected += std::string(2, '\0');  // the end of the packet
  EXPECT_EQ(BuildPacket(Header(), text, kMade), expected);
}

TEST(BuildPacket, ZonesWordsAndNamesCutToTheirRoom) {
  MessageHeader h = Header();
  h.origZone = 3, h.origNet = 633, h.origNode = 7;
  h.destZone = 2, h.destNet = 0xFFFF, h.destNode = 250;
  h.fromName = Text(std::string(40, 'f'));
  h.toName = Text(std::string(40, 't'));
  h.subject = Text(std::string(80, 's'));
  std::string p = BuildPacket(h, "", kMade);
  auto word = [&](std::size_t at) {
    return static_cast<unsigned char>(p[at]) | static_cast<unsigned char>(p[at + 1]) << 8;
  };
  EXPECT_EQ(word(0x00), 7);
  EXPECT_EQ(word(0x02), 250);
  EXPECT_EQ(word(0x14), 633);
  EXPECT_EQ(word(0x16), 0xFFFF);
  EXPECT_EQ(word(0x22), 3);
  EXPECT_EQ(word(0x24), 2);
  EXPECT_EQ(word(0x2E), 3);
  EXPECT_EQ(word(0x30), 2);
  std::size_t names = kPacketHeaderSize + 14 + 20;
  EXPECT_EQ(p.substr(names), std::string(35, 't') + '\0' + std::string(35, 'f') + '\0' +
                                 std::string(71, 's') + '\0' + '\0' + std::string(2, '\0'));
}

}  // namespace
}  // namespace nodapex
