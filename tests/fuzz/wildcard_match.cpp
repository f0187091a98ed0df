// The wildcard matcher on short patterns and names must answer as a plain
// matcher that tries every way a "*" can go. A flag byte first: whether the
// bytes are taken as they are or from a few letters that make matches likely;
// then the pattern's length, the pattern and the name.

#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "platform/dos.h"
#include "platform/wildcard_match.h"

using namespace nodapex;

namespace {

// "*" takes any run, "?" one character, or none at the end of the name or
// before its dot; letters are compared as capitals.
bool PlainMatch(const std::string& pat, std::size_t p, const std::string& name, std::size_t n) {
  if (p == pat.size()) return n == name.size();
  if (pat[p] == '*') {
    while (p < pat.size() && pat[p] == '*') ++p;  // a run of stars is one star
    for (std::size_t k = n; k <= name.size(); ++k)
      if (PlainMatch(pat, p, name, k)) return true;
    return false;
  }
  if (pat[p] == '?' && (n == name.size() || name[n] == '.')) return PlainMatch(pat, p + 1, name, n);
  if (n == name.size()) return false;
  if (pat[p] != '?' && UpperChar(static_cast<std::uint8_t>(pat[p])) !=
                           UpperChar(static_cast<std::uint8_t>(name[n])))
    return false;
  return PlainMatch(pat, p + 1, name, n + 1);
}

// "NAME.*", "NAME.?" and the like also match "NAME" without a dot.
bool PlainWildcardMatch(const std::string& pat, const std::string& name) {
  if (PlainMatch(pat, 0, name, 0)) return true;
  std::size_t dot = pat.rfind('.');
  if (dot == std::string::npos || dot + 1 == pat.size() || name.find('.') != std::string::npos)
    return false;
  for (std::size_t i = dot + 1; i < pat.size(); ++i)
    if (pat[i] != '*' && pat[i] != '?') return false;
  return PlainMatch(pat.substr(0, dot), 0, name, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Short enough for the plain matcher, which tries every way.
  constexpr std::size_t kLongest = 12;
  fuzz::FuzzInput input(data, size);
  std::uint8_t flags = input.Byte();
  std::size_t patternLength = input.Byte() % (kLongest + 1);
  std::string rest = input.Rest();
  if ((flags & 1) != 0) {
    static const char kLetters[] = {'*', '?', '.', 'a', 'A', 'b', '\x84', '\x8E'};  // ä and Ä
    for (char& c : rest) c = kLetters[static_cast<std::uint8_t>(c) & 7];
  }
  std::string pattern = rest.substr(0, patternLength);
  std::string name = rest.substr(pattern.size(), kLongest);
  FUZZ_CHECK(WildcardMatch(Text(pattern), Text(name)) == PlainWildcardMatch(pattern, name));
  return 0;
}
