// The names and places of binkd's outbound.

#include "output/outbound_names.h"

#include <gtest/gtest.h>

namespace nodapex {
namespace {

TEST(OutboundNames, NodeFilesZoneDirectoriesAndPackets) {
  EXPECT_EQ(NodeFileBase(482, 0), "01e20000");
  EXPECT_EQ(NodeFileBase(0xFFFF, 0xABCD), "ffffabcd");
  EXPECT_EQ(NodeFileBase(5047, 999), "13b703e7");

  EXPECT_EQ(ZoneDirectory("/var/spool/ftn/outb", 2, 2), "/var/spool/ftn/outb");
  EXPECT_EQ(ZoneDirectory("/var/spool/ftn/outb", 2, 1), "/var/spool/ftn/outb.001");
  EXPECT_EQ(ZoneDirectory("/o", 1, 0xABC), "/o.abc");
  EXPECT_EQ(ZoneDirectory("/o", 1, 0xFFFF), "/o.ffff");
  EXPECT_EQ(ZoneDirectory("/o", 70000, 1), "/o.001");

  EXPECT_EQ(PacketNumber(DateTime{1970, 1, 1, 0, 0, 0}), 0u);
  EXPECT_EQ(PacketNumber(DateTime{2026, 3, 5, 9, 7, 3}), 1772701623u);
  EXPECT_EQ(PacketNumber(DateTime{2000, 2, 29, 23, 59, 59}), 951868799u);
  EXPECT_EQ(PacketName(0x0A1B2C3D), "0a1b2c3d.pkt");
  EXPECT_EQ(PacketName(0), "00000000.pkt");
}

}  // namespace
}  // namespace nodapex
