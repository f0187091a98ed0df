// The names and places of a BinkleyTerm style outbound (FTS-5005), as binkd
// reads it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos.h"

namespace nodapex {

// The base of a node's files: its net and node in 4 + 4 lower-case
// hexadecimal digits, "01e20000" for net 482, node 0.
std::string NodeFileBase(std::uint16_t net, std::uint16_t node);

// The directory holding zone `zone`'s files, given the outbound `base` (no
// "/" at its end) that serves `defaultZone`: `base` itself for that zone,
// else `base` and "." with the zone in 3 lower-case hexadecimal digits
// ("/var/spool/ftn/outb.001"); binkd passes over capitals there.
std::string ZoneDirectory(const std::string& base, long defaultZone, std::uint16_t zone);

// The number a packet made at `when` is first named by: the seconds from
// 1970 to then, as a calendar counts them, in 32 bits.
std::uint32_t PacketNumber(const DateTime& when);

// "0a1b2c3d.pkt": the packet name of `number`, 8 lower-case hexadecimal
// digits.
std::string PacketName(std::uint32_t number);

}  // namespace nodapex
