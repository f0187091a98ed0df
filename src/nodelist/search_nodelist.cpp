#include "nodelist/search_nodelist.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "nodelist/byte_masks.h"
#include "nodelist/nodelist_line.h"
#include "platform/dos.h"
#include "platform/input_file.h"
#include "platform/paths.h"
#include "platform/signals.h"
#include "text/lines.h"

namespace nodapex {

namespace {

constexpr std::size_t kLine = kNodelistLineChars;
// Carried from one block to the next: the places not yet looked at (fewer
// than a line's worth) and a line's worth before them, where their line may
// begin.
constexpr std::size_t kCarry = 2 * kLine;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// How many of the key's rarest bytes are paired and tried at the file's start,
// and on how much of it.
constexpr std::size_t kPlacesTried = 5;
constexpr std::size_t kSampleSize = 64 * 1024;

// Roughly how often a byte stands in a nodelist: digits and separators in
// every field, then the letters as often as in names and places.
int Commonness(std::uint8_t ch) {
  if ((ch >= '0' && ch <= '9') || ch == ',' || ch == '_' || ch == '-') return 100;
  static const char kLetters[] = "ETAONISRHLDCUMPFGBYWVKXJQZ";
  for (int i = 0; kLetters[i] != '\0'; ++i)
    if (static_cast<std::uint8_t>(kLetters[i]) == ch) return 80 - 2 * i;
  return 10;
}

// One place of the key and the bytes that upper-case to the key's byte there:
// the byte and its small letter. Both, and at most a few bytes more (which the
// full comparison then turns down), give the target once the bits in which
// the two differ are set.
struct Probe {
  std::size_t at = 0;
  Bytes16 spread{}, target{};

  void Set(const Text& key, std::size_t place, const std::uint8_t* fold) {
    at = place;
    int found = 0;
    std::uint8_t first = 0, differ = 0;
    for (int ch = 0; ch < 256; ++ch) {
      if (fold[ch] != key.at(place)) continue;
      if (found++ == 0) first = static_cast<std::uint8_t>(ch);
      differ |= static_cast<std::uint8_t>(first ^ ch);
    }
    spread = Bytes16{} + differ;
    target = Bytes16{} + static_cast<std::uint8_t>(first | differ);
  }
  // For the sixteen starts from p: where this place may hold the key's byte.
  Bytes16 Hits(const char* p) const {
    Bytes16 x = Load16(p + at);
    return (Bytes16)((x | spread) == target);
  }
};

// Finds the places where two bytes of the key stand as the key has them,
// sixteen places at a time; only there is the key compared, its line found,
// and the line put to LineMatches. The two are those of the rarest bytes in a
// nodelist, or the pair of them found together least often at the file's
// start. Masks is the form of AnySet and BitsOf (byte_masks.h).
template <class Masks>
class Scanner {
 public:
  explicit Scanner(const Text& key) : key_(key) {
    for (int ch = 0; ch < 256; ++ch) fold_[ch] = UpperChar(static_cast<std::uint8_t>(ch));
    // A key must fit into a line's first 80 characters from place 2 on, and
    // be upper case, as a line becomes.
    possible_ = !key.empty() && key.size() < kLine;
    for (std::size_t i = 0; possible_ && i < key.size(); ++i)
      possible_ = fold_[key.at(i)] == key.at(i);
    if (!possible_) return;
    // The first place of each byte the key has, the rarest first.
    for (std::size_t i = 0; i < key.size(); ++i) {
      bool seen = false;
      for (std::size_t p : places_) seen = seen || key.at(p) == key.at(i);
      if (!seen) places_.push_back(i);
    }
    std::stable_sort(places_.begin(), places_.end(), [&](std::size_t a, std::size_t b) {
      return Commonness(key.at(a)) < Commonness(key.at(b));
    });
    if (places_.size() > kPlacesTried) places_.resize(kPlacesTried);
    first_.Set(key, places_[0], fold_);
    second_.Set(key, places_.size() > 1 ? places_[1] : key.size() - 1, fold_);
  }

  // Takes the pair of places that hits least often in `sample`.
  void Tune(const char* sample, std::size_t n) {
    if (!possible_ || places_.size() < 3) return;
    long fewest = -1;
    for (std::size_t a = 0; a < places_.size(); ++a) {
      for (std::size_t b = a + 1; b < places_.size(); ++b) {
        Probe one, two;
        one.Set(key_, places_[a], fold_);
        two.Set(key_, places_[b], fold_);
        long hits = 0;
        for (std::size_t i = 0; i + 32 + key_.size() <= n; i += 32) {
          const char* p = sample + i;
          hits += CountSet<Masks>(one.Hits(p) & two.Hits(p)) +
                  CountSet<Masks>(one.Hits(p + 16) & two.Hits(p + 16));
        }
        if (fewest < 0 || hits < fewest) {
          fewest = hits;
          first_ = one;
          second_ = two;
        }
      }
    }
  }

  bool Possible() const { return possible_; }
  std::size_t KeyLength() const { return key_.size(); }

  // Looks at the starts `from` to `limit` - 1 of `data`, in order; true and
  // the matching line's place in `data` in `lineAt` at the first match.
  // `fileStart` tells that data[0] is the file's first byte.
  bool Scan(const char* data, std::size_t len, std::size_t from, std::size_t limit,
            bool fileStart, std::size_t& lineAt) const {
    std::size_t i = NextCandidate(data, from, limit);
    while (i < limit) {
      i = Verify(data, len, i, fileStart, lineAt);
      if (i == kNone) return true;
      i = NextCandidate(data, i, limit);
    }
    return false;
  }

 private:
  // The first start from `i` on, before `limit`, where both probes hit, or
  // `limit`. The loop calls nothing, so the probes stay in registers.
  std::size_t NextCandidate(const char* data, std::size_t i, std::size_t limit) const {
    const Probe one = first_, two = second_;
    while (i + 32 <= limit) {
      const char* p = data + i;
      Bytes16 low = one.Hits(p) & two.Hits(p);
      Bytes16 high = one.Hits(p + 16) & two.Hits(p + 16);
      if (Masks::AnySet(low | high)) return i + FirstSet<Masks>(low, high);
      i += 32;
    }
    for (; i < limit; ++i)
      if (fold_[static_cast<std::uint8_t>(data[i + one.at])] == key_.at(one.at) &&
          fold_[static_cast<std::uint8_t>(data[i + two.at])] == key_.at(two.at))
        return i;
    return limit;
  }

  // The key may start at i: kNone when its line matches, else the next start
  // worth a look (past the line when the line is no match).
  std::size_t Verify(const char* data, std::size_t len, std::size_t i, bool fileStart,
                     std::size_t& lineAt) const {
    for (std::size_t t = 0; t < key_.size(); ++t)
      if (fold_[static_cast<std::uint8_t>(data[i + t])] != key_.at(t)) return i + 1;
    std::size_t low = i > kLine ? i - kLine : 0;
    std::size_t start = i;
    while (start > low && !IsLineEnd(data[start - 1])) --start;
    bool atLineStart = start > 0 ? IsLineEnd(data[start - 1]) : fileStart;
    if (!atLineStart) return i + 1;  // beyond the characters read of its line
    std::size_t stop = std::min(len, start + kLine);
    std::size_t end = start;
    while (end < stop && !IsLineEnd(data[end])) ++end;
    if (LineMatches(std::string_view(data + start, end - start), key_)) {
      lineAt = start;
      return kNone;
    }
    return std::max(end, i + 1);
  }

  Text key_;
  std::uint8_t fold_[256];
  Probe first_, second_;
  std::vector<std::size_t> places_;
  bool possible_ = false;
};

// Takes the matching line whole into result.wholeLine: from `rest`, the
// bytes from its start in the block being searched, and, when it runs on past
// them and the file has not ended there, from further reads into `block`; up
// to its end, the file's end (a Ctrl-Z) or kWholeLineChars.
void TakeWholeLine(const BlockReader& read, char* block, std::size_t blockSize,
                   std::string_view rest, bool ended, NodelistSearch& result) {
  std::string& whole = result.wholeLine;
  LineSplitter lines(true);
  // True once the line is complete.
  auto take = [&](std::string_view bytes) {
    std::string_view piece;
    LineSplitter::Found found = lines.Next(bytes, piece);
    whole.append(piece.substr(0, kWholeLineChars - whole.size()));
    return found != LineSplitter::kPart || lines.Ended() || whole.size() >= kWholeLineChars;
  };
  if (take(rest) || ended) return;
  while (true) {
    CheckForSignal();
    long got = read(block, blockSize);
    if (got < 0) {
      result.outcome = NodelistSearch::kReadFailed;
      result.error = errno;
      return;
    }
    if (got == 0 || take(std::string_view(block, static_cast<std::size_t>(got)))) return;
  }
}

template <class Masks>
NodelistSearch SearchWith(const BlockReader& read, const Text& key, std::size_t blockSize) {
  NodelistSearch result;
  Scanner<Masks> scanner(key);
  if (blockSize == 0) blockSize = 1;
  std::vector<char> buffer(kCarry + blockSize);
  char* const fresh = buffer.data() + kCarry;
  // Bytes kept before `fresh` from the blocks before, of which the last
  // `pending` are starts not looked at yet.
  std::size_t carried = 0, pending = 0;
  bool fileStart = true;
  bool ended = false;
  while (!ended) {
    CheckForSignal();
    long n = read(fresh, blockSize);
    if (n < 0) {
      result.outcome = NodelistSearch::kReadFailed;
      result.error = errno;
      return result;
    }
    std::size_t got = static_cast<std::size_t>(n);
    if (got == 0) {
      ended = true;
    } else if (const void* eof = std::memchr(fresh, kCtrlZ, got)) {
      // A Ctrl-Z ends the file, as DOS text files had it.
      got = static_cast<std::size_t>(static_cast<const char*>(eof) - fresh);
      ended = true;
    }
    // A key that cannot match still has the file read to its end.
    if (!scanner.Possible()) continue;
    if (fileStart && carried == 0) scanner.Tune(fresh, std::min(got, kSampleSize));
    const char* data = fresh - carried;
    std::size_t len = carried + got;
    std::size_t from = carried - pending;
    // Only starts whose line has its first 80 characters here; at the end,
    // every start that leaves room for the key.
    std::size_t need = ended ? scanner.KeyLength() : kLine;
    std::size_t limit = len >= need ? len - need + 1 : 0;
    std::size_t lineAt = 0;
    if (limit > from && scanner.Scan(data, len, from, limit, fileStart, lineAt)) {
      result.outcome = NodelistSearch::kMatch;
      TakeWholeLine(read, fresh, blockSize, std::string_view(data + lineAt, len - lineAt), ended,
                    result);
      // Its first 80 characters are in the block already: a match is looked
      // for only where they are.
      result.line = result.wholeLine.substr(0, kLine);
      return result;
    }
    pending = len - std::max(from, limit);
    carried = std::min(len, pending + kLine);
    if (carried < len) fileStart = false;
    std::memmove(buffer.data() + kCarry - carried, data + len - carried, carried);
  }
  return result;
}

}  // namespace

NodelistSearch SearchNodelist(const BlockReader& read, const Text& key, std::size_t blockSize,
                              MaskForm form) {
  switch (form) {
#if NODAPEX_SSE2_MASKS
    case MaskForm::kSse2: return SearchWith<Sse2Masks>(read, key, blockSize);
#endif
#if NODAPEX_NEON_MASKS
    case MaskForm::kNeon: return SearchWith<NeonMasks>(read, key, blockSize);
#endif
    default: return SearchWith<PortableMasks>(read, key, blockSize);
  }
}

NodelistSearch SearchNodelistFile(const Text& name, const Text& key) {
  InputFile in;
  in.Open(ResolveName(ExpandHome(name)), name);
  NodelistSearch result =
      SearchNodelist([&in](char* into, std::size_t size) { return in.Read(into, size); }, key);
  if (result.outcome == NodelistSearch::kReadFailed) in.Fail(IoOp::Read, result.error);
  in.Close();
  return result;
}

}  // namespace nodapex
