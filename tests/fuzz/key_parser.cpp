// The key parser on any input: the bytes a terminal could send, in reads of
// any size, with any time between them. Without time passing, how the bytes
// are split into reads changes nothing (but with no Escape delay at all, where
// an Escape at the end of a read is always alone); once the delay has passed,
// nothing is left waiting.

#include <vector>

#include "fuzz_input.h"
#include "screen/key_parser.h"

using namespace nodapex;

namespace {

struct Read {
  std::string bytes;
  int elapsedMs;
};

std::vector<ParsedInput> FeedAll(KeyParser& parser, const std::vector<Read>& reads, int delayMs) {
  std::vector<ParsedInput> out;
  for (const Read& r : reads) {
    parser.Feed(r.bytes, r.elapsedMs, out);
    FUZZ_CHECK(parser.PendingMs() >= -1 && parser.PendingMs() <= delayMs);
  }
  parser.Feed("", delayMs, out);  // the delay passes: what waited is settled
  FUZZ_CHECK(parser.PendingMs() == -1);
  for (const ParsedInput& p : out) {
    if (p.kind == ParsedInput::KeyPress) FUZZ_CHECK(p.key != Key::None);
    if (p.kind == ParsedInput::Mouse) FUZZ_CHECK(p.mouse.col >= 1 && p.mouse.row >= 1);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::uint8_t flags = input.Byte();
  static const int kDelays[] = {0, 1, 100, 500, 600, 10000, 25, 250};
  int delayMs = kDelays[flags & 7];
  bool utf8 = (flags & 8) == 0;
  bool timed = (flags & 16) != 0;

  // Reads: a length byte, a time byte, then that many bytes.
  std::vector<Read> reads;
  std::string whole;
  while (true) {
    std::uint8_t length = input.Byte();
    std::uint8_t time = input.Byte();
    std::string bytes;
    for (int i = 0; i < (length & 15); ++i) bytes += static_cast<char>(input.Byte());
    if (bytes.empty() && length == 0 && time == 0) break;
    reads.push_back({bytes, timed ? time * 4 : 0});
    whole += bytes;
  }

  KeyParser parser(delayMs, utf8);
  std::vector<ParsedInput> split = FeedAll(parser, reads, delayMs);
  if (!timed && delayMs > 0) {
    KeyParser once(delayMs, utf8);
    std::vector<ParsedInput> together = FeedAll(once, {{whole, 0}}, delayMs);
    FUZZ_CHECK(split == together);
  }
  // After Reset nothing waits, and the parser takes input as new.
  parser.Feed(whole, 0, split);
  parser.Reset();
  FUZZ_CHECK(parser.PendingMs() == -1);
  return 0;
}
