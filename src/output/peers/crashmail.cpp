#include "output/peers/crashmail.h"

#include <string_view>

#include "output/peers/config_words.h"
#include "text/lines.h"

namespace nodapex {

std::optional<std::string> CrashmailNetmailPath(const std::string& bytes) {
  if (bytes.find('\0') != std::string::npos) return std::nullopt;
  std::string_view rest = bytes, line;
  while (TakeLine(rest, line)) {
    std::vector<std::string> w = ConfigWords(line, ';');
    if (w.size() >= 5 && SameWord(w[0], "NETMAIL") && SameWord(w[3], "MSG") && !w[4].empty())
      return w[4];
  }
  return std::nullopt;
}

}  // namespace nodapex
