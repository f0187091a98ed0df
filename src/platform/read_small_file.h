// A whole file the program can do without, such as another program's
// configuration, read only when it is small.
#pragma once

#include <cstddef>
#include <string>

namespace nodapex {

// Reads the whole of the native path `path`, taken as it stands, when it is a
// regular file once links are followed and holds at most `limit` bytes. False,
// with `bytes` empty, when it cannot be opened or read to its end or is
// larger: no failure here ends the program.
bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace nodapex
