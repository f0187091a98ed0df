#include "nodelist/search_nodelist.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "nodelist/nodelist_line.h"

namespace nodapex {
namespace {

// Hands out `file` in reads of at most `chunk` bytes (a disk gives what it has).
BlockReader ReaderOf(const std::string& file, std::size_t chunk = 1 << 20) {
  return [file, chunk, at = std::size_t{0}](char* into, std::size_t size) mutable -> long {
    std::size_t n = std::min({size, chunk, file.size() - at});
    std::memcpy(into, file.data() + at, n);
    at += n;
    return static_cast<long>(n);
  };
}

// The line found, or "-" for none; the whole line into `whole`.
std::string Find(const std::string& file, const char* name, std::size_t block = kNodelistBlock,
                 std::size_t chunk = 1 << 20, std::string* whole = nullptr,
                 MaskForm form = kNativeMaskForm) {
  NodelistSearch s = SearchNodelist(ReaderOf(file, chunk), SearchKey(Text(name)), block, form);
  EXPECT_NE(s.outcome, NodelistSearch::kReadFailed);
  if (whole) *whole = s.wholeLine;
  return s.outcome == NodelistSearch::kMatch ? s.line : "-";
}

// The reading rules, a line at a time, as a plain reader would have them: the
// first 80 characters of the line found, and in `whole` the line up to its
// first kWholeLineChars.
std::optional<std::string> ReadLineByLine(const std::string& file, const Text& key,
                                          std::string* whole = nullptr) {
  std::size_t end = std::min(file.find('\x1a'), file.size());
  std::size_t i = 0;
  while (i < end) {
    std::size_t e = i;
    while (e < end && file[e] != '\r' && file[e] != '\n') ++e;
    std::string line = file.substr(i, std::min<std::size_t>(e - i, 80));
    if (whole) *whole = file.substr(i, std::min(e - i, kWholeLineChars));
    if (LineMatches(line, key)) return line;
    if (e + 1 < end && file[e] == '\r' && file[e + 1] == '\n') ++e;
    i = e + 1;
  }
  return std::nullopt;
}

const std::string kList =
    ";A Zone 1 nodelist\r\n"
    "Host,482,Metro_Net,Dallas_TX,Jim_Roe,1-214-555-0000,9600,CM\r\n"
    ",3,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600,XA\r\n"
    ",4,Other_BBS,Any_City_ST,John_Doe,1-555-555-4444,9600,XA\r\n";

TEST(SearchNodelist, FirstMatchingLineAsRead) {
  struct Case { std::string file; const char* name; std::string want; };
  const std::string longLine = ",1,Long_BBS," + std::string(90, 'x') + ",John_Doe,1-555";
  const Case cases[] = {
      {kList, "John Doe", ",3,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600,XA"},
      {kList, "jim roe", "Host,482,Metro_Net,Dallas_TX,Jim_Roe,1-214-555-0000,9600,CM"},
      {kList, "zone", ";A Zone 1 nodelist"},
      {kList, "Nobody Here", "-"},
      {kList, "", "-"},
      {kList, "Host", "-"},  // only at the first character of its line
      // LF alone and CR alone end lines too.
      {";x\n,3,A_BBS,City,John_Doe,1\n", "John Doe", ",3,A_BBS,City,John_Doe,1"},
      {";x\r,3,A_BBS,City,John_Doe,1\r", "John Doe", ",3,A_BBS,City,John_Doe,1"},
      {"John_Doe\r\n,9,John_Doe", "John Doe", ",9,John_Doe"},  // the last line without its end
      // A Ctrl-Z ends the file.
      {";x\r\n\x1a,3,A_BBS,City,John_Doe,1\r\n", "John Doe", "-"},
      {";x,John_\x1a" "Doe\r\n", "John Doe", "-"},
      // The rest of a long line is skipped, and the next line read whole.
      {longLine + "\r\n,2,B_BBS,City,John_Doe,1\r\n", "John Doe", ",2,B_BBS,City,John_Doe,1"},
      {"\r\n\r\n\n\r,2,B,John_Doe", "John Doe", ",2,B,John_Doe"},
      // Beyond the 80th character the name is not read, however often it comes.
      {std::string(150, 'x') + "John_Doe" + std::string(5, 'x') + "John_Doe\r\n", "John Doe", "-"},
  };
  for (MaskForm form : kMaskForms) {
    SCOPED_TRACE("vector code " + std::to_string(static_cast<int>(form)));
    for (const Case& c : cases) {
      EXPECT_EQ(Find(c.file, c.name, kNodelistBlock, 1 << 20, nullptr, form), c.want) << c.file;
      EXPECT_EQ(Find(c.file, c.name, 7, 1, nullptr, form), c.want) << "a byte at a time: " << c.file;
    }
  }
}

TEST(SearchNodelist, TheMatchingLineIsTakenWholeForItsFlags) {
  struct Case { std::string file; std::string whole; };
  const std::string entry =
      ",3,Some_BBS,Any_City_ST,John_Doe,-Unpublished-,300,CM,XA,IBN:bbs.example.org,"
      "INA:bbs.example.org,ITN:60177,IVM,U,ENC";
  const std::string endless = ",9,John_Doe," + std::string(3000, 'x');
  const Case cases[] = {
      {";x\r\n" + entry + "\r\n,4,Next,John_Doe\r\n", entry},
      {entry, entry},                                     // the file ends the line
      {entry + "\n;x", entry},
      {entry + "\x1a" + "GARBAGE\r\n", entry},            // so does a Ctrl-Z
      {endless + "\r\n", endless.substr(0, kWholeLineChars)},  // at most so much
      {",3,John_Doe,1\r\n", ",3,John_Doe,1"},
  };
  for (const Case& c : cases) {
    for (std::size_t block : {std::size_t{7}, std::size_t{80}, std::size_t{81}, kNodelistBlock}) {
      for (std::size_t chunk : {std::size_t{1}, std::size_t{100}, std::size_t{1} << 20}) {
        std::string whole;
        EXPECT_EQ(Find(c.file, "John Doe", block, chunk, &whole), c.whole.substr(0, 80));
        EXPECT_EQ(whole, c.whole) << "block " << block << " chunk " << chunk;
      }
    }
  }
}

TEST(SearchNodelist, AFailedReadIsReported) {
  int calls = 0;
  BlockReader failing = [&calls](char* into, std::size_t size) -> long {
    if (++calls > 1) {
      errno = EIO;
      return -1;
    }
    std::size_t n = std::min(size, kList.size());
    std::memcpy(into, kList.data(), n);
    return static_cast<long>(n);
  };
  NodelistSearch s = SearchNodelist(failing, SearchKey("Nobody Here"));
  EXPECT_EQ(s.outcome, NodelistSearch::kReadFailed);
  EXPECT_EQ(s.error, EIO);
  // Also where it would have given the rest of the matching line.
  const std::string longEntry = ",3,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600," +
                                std::string(100, 'x') + "\r\n";
  calls = 0;
  BlockReader cut = [&](char* into, std::size_t size) -> long {
    if (++calls > 1) {
      errno = EIO;
      return -1;
    }
    std::size_t n = std::min<std::size_t>(size, 130);  // the match is certain
    std::memcpy(into, longEntry.data(), n);
    return static_cast<long>(n);
  };
  s = SearchNodelist(cut, SearchKey("John Doe"));
  EXPECT_EQ(s.outcome, NodelistSearch::kReadFailed);
  EXPECT_EQ(s.error, EIO);
  EXPECT_EQ(calls, 2);
}

TEST(SearchNodelist, AgreesWithALineByLineReadingWhateverTheBlocks) {
  // Few different bytes, so keys turn up often: at the first character, at
  // the 80th, across line ends and across blocks.
  const char alphabet[] = "aAbB_,\x82\x90\r\n";
  const char* const names[] = {"ab", "A", "b a", "ABA_B", "\x82" "a", "__", "abababababa"};
  std::mt19937 random(20240105);
  for (int round = 0; round < 400; ++round) {
    std::string file;
    int lines = static_cast<int>(random() % 12);
    for (int n = 0; n < lines; ++n) {
      // Some lines have the keys only near or beyond their 80th character.
      if (random() % 3 == 0) file += std::string(60 + random() % 40, 'x');
      for (std::size_t i = random() % 40; i > 0; --i) file += alphabet[random() % (sizeof alphabet - 1)];
      const char* const ends[] = {"\r\n", "\n", "\r", ""};
      file += ends[random() % 4];
    }
    if (random() % 10 == 0) file.insert(random() % (file.size() + 1), "\x1a");
    const char* name = names[random() % (sizeof names / sizeof names[0])];
    std::string wantWhole;
    std::optional<std::string> want = ReadLineByLine(file, SearchKey(name), &wantWhole);
    if (!want) wantWhole.clear();
    for (std::size_t block : {1, 2, 5, 79, 80, 81, 161, 4096}) {
      std::size_t chunk = 1 + random() % 300;
      // Every form of the vector code this build has.
      for (MaskForm form : kMaskForms) {
        std::string whole;
        std::string got = Find(file, name, block, chunk, &whole, form);
        ASSERT_EQ(got, want.value_or("-"))
            << "vector code " << static_cast<int>(form) << " block " << block << " name \""
            << name << "\" file " << ::testing::PrintToString(file);
        ASSERT_EQ(whole, wantWhole) << "vector code " << static_cast<int>(form) << " block "
                                    << block << " name \"" << name << "\" file "
                                    << ::testing::PrintToString(file);
      }
    }
  }
}

}  // namespace
}  // namespace nodapex
