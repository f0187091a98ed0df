// Where data of the running program lies in its executable file.
#pragma once

#include <cstddef>

namespace nodapex {

// The offset in the executable file of the `size` bytes at `address`, which
// must lie in the program's initialised data as loaded from that file; -1
// when that cannot be told.
long long FileOffsetOfLoadedData(const void* address, std::size_t size);

}  // namespace nodapex
