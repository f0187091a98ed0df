// The two addresses of a stored message as numbers.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace nodapex {

struct MessageAddresses {
  std::int16_t ncZone = 0, ncNet = 0, ncNode = 0;     // the NC: destination
  std::int16_t ownZone = 0, ownNet = 0, ownNode = 0;  // the applicant: origin
};

// Words 1, 2 and 3 of each address (blank-separated, as ValidateAddress left
// it) read as numbers: a word that is no number is 0, a larger value keeps
// its low 16 bits.
MessageAddresses SplitMessageAddresses(const Text& ncAddress, const Text& nodeNumber);

}  // namespace nodapex
