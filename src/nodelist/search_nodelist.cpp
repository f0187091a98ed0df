#include "nodelist/search_nodelist.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "nodelist/nodelist_line.h"
#include "nodelist/nodelist_path.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/signals.h"

namespace nodapex {

namespace {

constexpr std::size_t kLine = kNodelistLineChars;
// Carried from one block to the next: the places not yet looked at (fewer
// than a line's worth) and a line's worth before them, where their line may
// begin.
constexpr std::size_t kCarry = 2 * kLine;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Roughly how often a byte stands in a nodelist: digits and separators in
// every field, then the letters as often as in names and places.
int Commonness(std::uint8_t ch) {
  if ((ch >= '0' && ch <= '9') || ch == ',' || ch == '_' || ch == '-') return 100;
  static const char kLetters[] = "ETAONISRHLDCUMPFGBYWVKXJQZ";
  for (int i = 0; kLetters[i] != '\0'; ++i)
    if (static_cast<std::uint8_t>(kLetters[i]) == ch) return 80 - 2 * i;
  return 10;
}

// Sixteen bytes at once, as the processor's vector registers hold them.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

inline Bytes16 Load16(const char* p) {
  Bytes16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline bool AnySet(Bytes16 m) {
  std::uint64_t half[2];
  std::memcpy(half, &m, sizeof half);
  return (half[0] | half[1]) != 0;
}

// One place of the key and the bytes that upper-case to the key's byte there:
// the byte itself and its small letter (`b` repeats `a` when there is one).
struct Probe {
  std::size_t at = 0;
  std::uint8_t a = 0, b = 0;
  Bytes16 va{}, vb{};
  bool possible = true;

  void Set(const Text& key, std::size_t place, const std::uint8_t* fold) {
    at = place;
    int found = 0;
    for (int ch = 0; ch < 256; ++ch) {
      if (fold[ch] != key.at(place)) continue;
      if (found++ == 0) a = static_cast<std::uint8_t>(ch);
      b = static_cast<std::uint8_t>(ch);
    }
    possible = found > 0;
    va = Bytes16{} + a;
    vb = Bytes16{} + b;
  }
  // For the sixteen starts from p: where this place may hold the key's byte.
  Bytes16 Hits(const char* p) const {
    Bytes16 x = Load16(p + at);
    return (Bytes16)(x == va) | (Bytes16)(x == vb);
  }
};

// Finds the places where two bytes of the key (the rarest in a nodelist)
// stand as the key has them, sixteen places at a time; only there is the key
// compared, its line found, and the line put to LineMatches.
class Scanner {
 public:
  explicit Scanner(const Text& key) : key_(key) {
    for (int ch = 0; ch < 256; ++ch) fold_[ch] = UpperChar(static_cast<std::uint8_t>(ch));
    // A key must fit into a line's first 80 characters from place 2 on.
    possible_ = !key.empty() && key.size() < kLine;
    if (!possible_) return;
    std::size_t rarest = 0;
    for (std::size_t i = 1; i < key.size(); ++i)
      if (Commonness(key.at(i)) < Commonness(key.at(rarest))) rarest = i;
    // The second place holds another byte where the key has one.
    std::size_t second = kNone;
    for (std::size_t i = 0; i < key.size(); ++i)
      if (key.at(i) != key.at(rarest) &&
          (second == kNone || Commonness(key.at(i)) < Commonness(key.at(second))))
        second = i;
    if (second == kNone) second = key.size() - 1;
    first_.Set(key, rarest, fold_);
    second_.Set(key, second, fold_);
    possible_ = first_.possible && second_.possible;
  }

  bool Possible() const { return possible_; }
  std::size_t KeyLength() const { return key_.size(); }

  // Looks at the starts `from` to `limit` - 1 of `data`, in order; true and
  // the line's first 80 characters in `line` at the first match. `fileStart`
  // tells that data[0] is the file's first byte.
  bool Scan(const char* data, std::size_t len, std::size_t from, std::size_t limit,
            bool fileStart, std::string& line) const {
    std::size_t i = from;
    while (i + 32 <= limit) {
      Bytes16 low = first_.Hits(data + i) & second_.Hits(data + i);
      Bytes16 high = first_.Hits(data + i + 16) & second_.Hits(data + i + 16);
      if (!AnySet(low | high)) {
        i += 32;
        continue;
      }
      std::size_t end = i + 32;
      while (i < end) {
        if (!Candidate(data, i)) {
          ++i;
          continue;
        }
        i = Verify(data, len, i, fileStart, line);
        if (i == kNone) return true;
      }
    }
    while (i < limit) {
      if (!Candidate(data, i)) {
        ++i;
        continue;
      }
      i = Verify(data, len, i, fileStart, line);
      if (i == kNone) return true;
    }
    return false;
  }

 private:
  bool Candidate(const char* data, std::size_t i) const {
    return fold_[static_cast<std::uint8_t>(data[i + first_.at])] == key_.at(first_.at) &&
           fold_[static_cast<std::uint8_t>(data[i + second_.at])] == key_.at(second_.at);
  }

  // The key may start at i: kNone when its line matches, else the next start
  // worth a look (past the line when the line is no match).
  std::size_t Verify(const char* data, std::size_t len, std::size_t i, bool fileStart,
                     std::string& line) const {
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
      line.assign(data + start, end - start);
      return kNone;
    }
    return std::max(end, i + 1);
  }

  Text key_;
  std::uint8_t fold_[256];
  Probe first_, second_;
  bool possible_ = false;
};

}  // namespace

NodelistSearch SearchNodelist(const BlockReader& read, const Text& key, std::size_t blockSize) {
  NodelistSearch result;
  const Scanner scanner(key);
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
    } else if (const void* eof = std::memchr(fresh, 26, got)) {
      // A Ctrl-Z ends the file, as DOS text files had it.
      got = static_cast<std::size_t>(static_cast<const char*>(eof) - fresh);
      ended = true;
    }
    // A key that cannot match still has the file read to its end.
    if (!scanner.Possible()) continue;
    const char* data = fresh - carried;
    std::size_t len = carried + got;
    std::size_t from = carried - pending;
    // Only starts whose line has its first 80 characters here; at the end,
    // every start that leaves room for the key.
    std::size_t need = ended ? scanner.KeyLength() : kLine;
    std::size_t limit = len >= need ? len - need + 1 : 0;
    if (limit > from && scanner.Scan(data, len, from, limit, fileStart, result.line)) {
      result.outcome = NodelistSearch::kMatch;
      return result;
    }
    pending = len - std::max(from, limit);
    carried = std::min(len, pending + kLine);
    if (carried < len) fileStart = false;
    std::memmove(buffer.data() + kCarry - carried, data + len - carried, carried);
  }
  return result;
}

NodelistSearch SearchNodelistFile(const Text& name, const Text& key) {
  Text path = NodelistPath(name);
  int fd = OpenForReading(path);
  if (fd < 0) {
    int err = errno;  // before the name is looked up again
    FatalIoError(DosErrorFromErrno(err, IoOp::Open, ResolveName(path)), "open " + name);
  }
  NodelistSearch result = SearchNodelist(
      [fd](char* into, std::size_t size) -> long {
        ssize_t n;
        do {
          n = ::read(fd, into, size);
        } while (n < 0 && errno == EINTR);
        return static_cast<long>(n);
      },
      key);
  if (result.outcome == NodelistSearch::kReadFailed) {
    ::close(fd);
    FatalIoError(DosErrorFromErrno(result.error, IoOp::Read, ""), "read " + name);
  }
  if (::close(fd) != 0)
    FatalIoError(DosErrorFromErrno(errno, IoOp::Close, ""), "close " + name);
  return result;
}

}  // namespace nodapex
