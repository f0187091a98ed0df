// A stored message's number from any file name, compared with a plain
// reading of the rule.

#include <string>

#include "fuzz_input.h"
#include "output/message_number_of.h"

using namespace nodapex;

namespace {

// The name's part before its first ".": blanks, a sign, then decimal digits in
// the signed 32-bit range or "$" and at most 32 bits of hexadecimal digits;
// its low 16 bits, or 0 when it is no number.
std::int16_t PlainNumber(const std::string& fileName) {
  std::string s = fileName.substr(0, fileName.find('.'));
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  bool negative = s[i] == '-';
  if (s[i] == '+' || s[i] == '-') ++i;
  bool hex = i < s.size() && s[i] == '$';
  if (hex) ++i;
  if (i == s.size() || s.find_first_not_of(hex ? "0123456789ABCDEFabcdef" : "0123456789", i) !=
                           std::string::npos)
    return 0;
  std::size_t first = s.find_first_not_of('0', i);
  std::string digits = first == std::string::npos ? "0" : s.substr(first);
  if (digits.size() > (hex ? 8u : 10u)) return 0;
  unsigned long long value = std::stoull(digits, nullptr, hex ? 16 : 10);
  if (!hex && value > (negative ? 2147483648ULL : 2147483647ULL)) return 0;
  if (negative) value = 0 - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text name(std::string(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(MessageNumberOf(name) == PlainNumber(name.str()));
  // What follows the first "." plays no part.
  FUZZ_CHECK(MessageNumberOf(Text(name.str().substr(0, name.str().find('.')) + ".MSG")) ==
             MessageNumberOf(name));
  return 0;
}
