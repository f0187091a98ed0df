// Where the configuration mode looks for the executable.
#pragma once

#include <string>
#include <vector>

namespace nodapex {

// The directories searched, in order: the current one (""), then each entry
// of the search path `pathValue` as given, entries separated by ":", an empty
// entry meaning the current directory.
std::vector<std::string> SearchDirectories(const std::string& pathValue);

}  // namespace nodapex
