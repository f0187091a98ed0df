// The numbers of the stored messages in a netmail directory, from one
// reading of it.
#pragma once

#include <string>
#include <vector>

#include "platform/paths.h"

namespace nodapex {

// The highest number a message file can have: the number is a signed word.
constexpr int kLastMessageNumber = 32767;

// The name of message file `number`: "N.msg", in lower case, as POSIX tossers
// open it.
std::string MessageFileName(int number);

// A netmail directory read once: the highest message number in it, and every
// message name its entries hold, so that numbering steps over the taken ones
// without reading the directory again for each.
class MessageNumbering {
 public:
  // Reads `directory`, as found on disk; one that cannot be read holds
  // nothing.
  explicit MessageNumbering(const NativePath& directory);
  // HighestMessageNumber of the directory as it was read.
  int Highest() const { return highest_; }
  // The first number from `from` on whose MessageFileName no entry held,
  // without regard to case, as names are matched (a directory or a link not
  // counted as a message still takes its name); 0 when none is left up to
  // kLastMessageNumber.
  int FreeFrom(int from) const;

 private:
  int highest_ = 1;
  std::vector<bool> taken_;  // by number, 0 to kLastMessageNumber
};

}  // namespace nodapex
