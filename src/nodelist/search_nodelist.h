// One pass over a nodelist file to the first line that holds a search key.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "nodelist/byte_masks.h"
#include "text/text.h"

namespace nodapex {

// How much of the matching line is taken whole, for the flags after its first
// 80 characters; far more than a line of the nodelist format holds.
constexpr std::size_t kWholeLineChars = 1024;

// What a search came to: the matching line's first 80 characters as read, and
// the line whole (up to kWholeLineChars), or no match, or the errno of a read
// that failed.
struct NodelistSearch {
  enum Outcome { kNoMatch, kMatch, kReadFailed };
  Outcome outcome = kNoMatch;
  std::string line;
  std::string wholeLine;
  int error = 0;
};

// Fills up to `size` bytes at `into`: how many, 0 at the end, -1 with errno set.
using BlockReader = std::function<long(char* into, std::size_t size)>;

// How much is read at a time: large enough that reading costs little, small
// enough to stay in the processor's cache while it is searched.
constexpr std::size_t kNodelistBlock = 256 * 1024;

// Reads through `read`, block by block, until the first line that LineMatches
// `key` (a SearchKey), and on to that line's end; CR, LF and CR LF end a line
// and a Ctrl-Z ends the file.
// Memory stays the same whatever the file's size; a stop signal is looked at
// between blocks. The bytes are searched as a whole, sixteen at a time with
// the processor's vector code (`form`: another of kMaskForms finds the same),
// and only the lines where the key may stand are taken apart.
NodelistSearch SearchNodelist(const BlockReader& read, const Text& key,
                              std::size_t blockSize = kNodelistBlock,
                              MaskForm form = kNativeMaskForm);

// Opens the nodelist `name` (a leading "~/" is the home directory), searches
// it and closes it. A failure to open, read or close ends the program with
// the run time's report naming `name`; the result is a match or none.
NodelistSearch SearchNodelistFile(const Text& name, const Text& key);

}  // namespace nodapex
