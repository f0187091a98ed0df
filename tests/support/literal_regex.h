// A text as a regular expression, for death tests that expect a whole report.
#pragma once

#include <string>

namespace nodapex::testing {

// `text` as an extended regular expression that matches only itself.
inline std::string Literally(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace nodapex::testing
