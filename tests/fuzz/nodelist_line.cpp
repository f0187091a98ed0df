// The rules for one nodelist line on any name and line: the key made of the
// name, the match, and the four fields taken; each compared with a plain
// reading of the same rule.

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "nodelist/nodelist_line.h"

using namespace nodapex;

namespace {

// Upper case as the nodelist is read: "a" to "z" and eight code page 437 letters.
char PlainUpper(char c) {
  static const unsigned char kSmall[] = {132, 129, 148, 134, 145, 130, 164, 135};
  static const unsigned char kCapital[] = {142, 154, 153, 143, 146, 144, 165, 128};
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  for (int i = 0; i < 8; ++i)
    if (static_cast<unsigned char>(c) == kSmall[i]) return static_cast<char>(kCapital[i]);
  return c;
}

std::string PlainUpper(std::string s) {
  for (char& c : s) c = PlainUpper(c);
  return s;
}

// A word of the line after commas became blanks, and where it starts.
struct Word {
  std::size_t at;
  std::string text;
};

// An integer by the program's rule: blanks, a sign, then decimal digits in the
// signed 32-bit range or "$" and hexadecimal digits of at most 32 bits.
bool PlainIsNumber(const std::string& s) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  bool negative = s[i] == '-';
  if (s[i] == '+' || s[i] == '-') ++i;
  bool hex = i < s.size() && s[i] == '$';
  if (hex) ++i;
  const char* digits = hex ? "0123456789ABCDEFabcdef" : "0123456789";
  if (i == s.size() || s.find_first_not_of(digits, i) != std::string::npos) return false;
  std::size_t first = s.find_first_not_of('0', i);
  std::size_t significant = first == std::string::npos ? 0 : s.size() - first;
  if (hex) return significant <= 8;
  if (significant > 10) return false;
  unsigned long long value = significant == 0 ? 0 : std::stoull(s.substr(first));
  return value <= (negative ? 2147483648ULL : 2147483647ULL);
}

EntryFields PlainFields(const std::string& line) {
  std::string cut = line.substr(0, 80);
  for (char& c : cut)
    if (c == ',') c = ' ';
  std::vector<Word> words;
  for (std::size_t i = 0; i < cut.size(); ++i)
    if (cut[i] != ' ' && (i == 0 || cut[i - 1] == ' '))
      words.push_back({i, cut.substr(i, cut.find(' ', i) - i)});
  // A word taken alone runs to the line's end, blanks and all, when it is the last.
  auto word = [&](std::size_t n) -> std::string {
    if (n > words.size()) return "";
    return n == words.size() ? cut.substr(words[n - 1].at) : words[n - 1].text;
  };
  std::size_t first = PlainIsNumber(word(2)) ? 3 : 2;
  return EntryFields{Text(word(first)), Text(word(first + 1)), Text(word(first + 2)),
                     Text(word(first + 3))};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The name's length first, then the name, then the line.
  fuzz::FuzzInput input(data, size);
  std::size_t nameLength = input.Byte();
  std::string rest = input.Rest();
  std::string name = rest.substr(0, nameLength);
  std::string line = rest.substr(name.size());

  Text key = SearchKey(Text(name));
  std::string plainKey = PlainUpper(name.substr(0, 80));
  for (char& c : plainKey)
    if (c == ' ') c = '_';
  FUZZ_CHECK(key.str() == plainKey);

  std::string read = PlainUpper(line.substr(0, 80));
  std::size_t place = plainKey.empty() ? std::string::npos : read.find(plainKey);
  bool matches = place != std::string::npos && place >= 1;
  FUZZ_CHECK(LineMatches(line, key) == matches);
  // Whatever lies beyond the 80th character plays no part.
  if (line.size() >= 80) FUZZ_CHECK(LineMatches(line.substr(0, 80) + name, key) == matches);

  FUZZ_CHECK(TakeEntryFields(line) == PlainFields(line));
  return 0;
}
