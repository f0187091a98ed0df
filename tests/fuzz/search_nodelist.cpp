// The nodelist search on any file, read in blocks of any size and handed over
// in pieces of any size, must find what a plain reading line by line finds:
// the first line whose first 80 characters match the key, and that line
// whole, with every form of the vector code the build has. It reads no
// further once a match is certain and its line is whole, and a read that
// fails ends it with the read's error.

#include <algorithm>
#include <cerrno>
#include <string>

#include "fuzz_input.h"
#include "nodelist/nodelist_line.h"
#include "nodelist/search_nodelist.h"

using namespace nodapex;

namespace {

struct PlainMatch {
  NodelistSearch result;
  std::size_t keyAt = 0;   // where in the file the key stands in the matching line
  std::size_t lineAt = 0;  // where that line starts
};

// CR, LF and CR LF end a line, a Ctrl-Z ends the file; a match only at place 2
// or later, the first occurrence deciding (LineMatches).
PlainMatch PlainSearch(const std::string& bytes, const Text& key) {
  std::string file = bytes.substr(0, bytes.find('\x1a'));
  PlainMatch match;
  NodelistSearch& result = match.result;
  std::size_t i = 0;
  while (i < file.size()) {
    std::size_t end = file.find_first_of("\r\n", i);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(i, std::min<std::size_t>(end - i, 80));
    if (LineMatches(line, key)) {
      result.outcome = NodelistSearch::kMatch;
      result.line = line;
      result.wholeLine = file.substr(i, std::min(end - i, kWholeLineChars));
      match.keyAt = i + Upper(Text(line)).str().find(key.str());
      match.lineAt = i;
      return match;
    }
    i = end;
    if (i < file.size() && file[i] == '\r') ++i;
    if (i < file.size() && file[i] == '\n') ++i;
  }
  return match;
}

// One search with the vector code `form`, against the plain reading.
void Check(const std::string& file, const Text& key, std::size_t blockSize,
           const std::size_t (&pieces)[4], int failingRead, MaskForm form,
           const NodelistSearch& expected) {
  std::size_t delivered = 0, lastRead = 0;
  int reads = 0;
  bool failed = false;
  BlockReader read = [&](char* into, std::size_t room) -> long {
    FUZZ_CHECK(room > 0 && room <= blockSize);
    FUZZ_CHECK(!failed);  // a failed read is the last
    lastRead = 0;
    if (++reads == failingRead) {
      failed = true;
      errno = EIO;
      return -1;
    }
    lastRead = std::min({room, pieces[reads % 4], file.size() - delivered});
    file.copy(into, lastRead, delivered);
    delivered += lastRead;
    return static_cast<long>(lastRead);
  };
  NodelistSearch found = SearchNodelist(read, key, blockSize, form);

  // Before the last read no match was certain with its line whole: none whose
  // line had its key, and the 80 characters from there, read already, and
  // then its end or kWholeLineChars of it.
  std::size_t before = delivered - lastRead;
  PlainMatch early = PlainSearch(file.substr(0, before), key);
  if (early.result.outcome == NodelistSearch::kMatch) {
    const std::string& whole = early.result.wholeLine;
    bool wholeRead = early.lineAt + whole.size() < before || whole.size() == kWholeLineChars;
    FUZZ_CHECK(early.keyAt + 80 > before || !wholeRead);
  }

  if (failed) {
    FUZZ_CHECK(found.outcome == NodelistSearch::kReadFailed);
    FUZZ_CHECK(found.error == EIO);
    return;
  }
  FUZZ_CHECK(found.outcome == expected.outcome);
  FUZZ_CHECK(found.line == expected.line);
  FUZZ_CHECK(found.wholeLine == expected.wholeLine);
  // Without a match the whole file is read, up to its Ctrl-Z.
  if (found.outcome == NodelistSearch::kNoMatch) {
    std::size_t eof = file.find('\x1a');
    FUZZ_CHECK(delivered == file.size() || (eof != std::string::npos && delivered > eof));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The block size, how the reads are cut, which read fails, whether the key
  // is made from the name or taken as it is, then the name and the file.
  fuzz::FuzzInput input(data, size);
  static const std::size_t kBlocks[] = {1, 2, 3, 7, 16, 31, 32, 33, 64, 79, 80, 81, 159, 161, 4096, 0};
  std::uint8_t flags = input.Byte();
  std::size_t blockSize = kBlocks[flags & 15];
  if (blockSize == 0) blockSize = kNodelistBlock;
  bool rawKey = (flags & 16) != 0;
  std::size_t pieces[4];
  for (std::size_t& piece : pieces) piece = input.Byte() + 1;
  int failingRead = input.Byte() % 16;  // 0: none fails
  std::size_t nameLength = input.Byte() % 96;
  std::string rest = input.Rest();
  std::string name = rest.substr(0, nameLength);
  std::string file = rest.substr(name.size());
  Text key = rawKey ? Text(name) : SearchKey(Text(name));
  NodelistSearch expected = PlainSearch(file, key).result;
  for (MaskForm form : kMaskForms) Check(file, key, blockSize, pieces, failingRead, form, expected);
  return 0;
}
