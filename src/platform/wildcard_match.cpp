#include "platform/wildcard_match.h"

#include <cstdint>

namespace nodapex {

namespace {

bool SameLetter(char a, char b) {
  return UpperChar(static_cast<std::uint8_t>(a)) == UpperChar(static_cast<std::uint8_t>(b));
}

// "*" takes any run, "?" one character, or none at the end of the name or
// before its dot, as DOS matched them. Each "?" has only one way to go, so the
// piece of pattern between two stars ends further right when it starts further
// right: taking every piece at its leftmost place is never wrong, and only the
// last star seen needs to be tried again. At most pattern x name steps.
bool MatchWhole(const std::string& pat, const std::string& name) {
  const std::size_t npos = std::string::npos;
  std::size_t p = 0, n = 0;
  std::size_t starP = npos, starN = 0;  // after the last star, and where its run ends
  while (true) {
    if (p < pat.size() && pat[p] == '*') {
      while (p < pat.size() && pat[p] == '*') ++p;
      if (p == pat.size()) return true;
      starP = p;
      starN = n;
      continue;
    }
    if (p == pat.size()) {
      if (n == name.size()) return true;
    } else if (pat[p] == '?' && (n == name.size() || name[n] == '.')) {
      ++p;
      continue;
    } else if (n < name.size() && (pat[p] == '?' || SameLetter(pat[p], name[n]))) {
      ++p;
      ++n;
      continue;
    }
    // No match from here: the last star takes one character more.
    if (starP == npos || starN == name.size()) return false;
    p = starP;
    n = ++starN;
  }
}

}  // namespace

bool WildcardMatch(const Text& pattern, const Text& name) {
  if (MatchWhole(pattern.str(), name.str())) return true;
  // DOS matched "NAME.*" (or "NAME.???") against a name without extension.
  const std::string& p = pattern.str();
  std::size_t dot = p.rfind('.');
  if (dot == std::string::npos || dot + 1 == p.size() || name.str().find('.') != std::string::npos)
    return false;
  if (p.find_first_not_of("*?", dot + 1) != std::string::npos) return false;
  return MatchWhole(p.substr(0, dot), name.str());
}

}  // namespace nodapex
