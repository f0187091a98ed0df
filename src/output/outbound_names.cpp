#include "output/outbound_names.h"

#include <cstdio>

namespace nodapex {

namespace {

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
long DaysFromEpoch(int year, int month, int day) {
  year -= month <= 2;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::string NodeFileBase(std::uint16_t net, std::uint16_t node) {
  char name[16];
  std::snprintf(name, sizeof name, "%04x%04x", net, node);
  return name;
}

std::string ZoneDirectory(const std::string& base, long defaultZone, std::uint16_t zone) {
  if (zone == defaultZone) return base;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%03x", zone);
  return base + suffix;
}

std::uint32_t PacketNumber(const DateTime& when) {
  long long seconds = DaysFromEpoch(when.year, when.month, when.day) * 86400LL +
                      when.hour * 3600LL + when.minute * 60LL + when.second;
  return static_cast<std::uint32_t>(seconds);
}

std::string PacketName(std::uint32_t number) {
  char name[16];
  std::snprintf(name, sizeof name, "%08x.pkt", static_cast<unsigned>(number));
  return name;
}

}  // namespace nodapex
