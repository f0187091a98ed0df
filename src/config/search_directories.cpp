/*
 * Splits a colon-separated path behind a leading "": "a::b" gives "", "a", "", "b", and a trailing
 * colon adds a last "".
 */
#include "config/search_directories.h"

namespace nodapex {

std::vector<std::string> SearchDirectories(const std::string& pathValue) {
  std::vector<std::string> dirs{""};
  if (pathValue.empty()) return dirs;
  std::size_t start = 0;
  while (true) {
    std::size_t colon = pathValue.find(':', start);
    dirs.push_back(pathValue.substr(start, colon == std::string::npos ? colon : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return dirs;
}

}  // namespace nodapex
