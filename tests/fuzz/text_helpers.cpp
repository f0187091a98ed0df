// The text helpers on any bytes: a mode, a character and two counts first,
// then the text.

#include <charconv>

#include "fuzz_input.h"
#include "text/text.h"

using namespace nodapex;

// The number rule for decimal texts, read another way: blanks, a sign, digits.
static bool DecimalNumber(const std::string& s, bool& known, long long& value) {
  std::size_t i = s.find_first_not_of(' ');
  known = false;
  if (i == std::string::npos) return false;
  bool negative = s[i] == '-';
  if (s[i] == '+' || s[i] == '-') ++i;
  if (i < s.size() && s[i] == '$') return false;  // hexadecimal: not this rule
  // From here the decimal rule decides, so a false return now means "not a number". A blank or "$"
  // text leaves known false, and the caller then skips the comparison.
  known = true;
  if (i == s.size() || s.find_first_not_of("0123456789", i) != std::string::npos) return false;
  unsigned long long digits = 0;
  auto [end, error] = std::from_chars(s.data() + i, s.data() + s.size(), digits);
  // The magnitude is read unsigned, before the sign is applied, so "-2147483648" passes while
  // "2147483648" is refused. Digits too many even for 64 bits come back as an error.
  if (error != std::errc() || digits > 2147483648ULL || (!negative && digits == 2147483648ULL))
    return false;
  value = negative ? -static_cast<long long>(digits) : static_cast<long long>(digits);
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  char mode = static_cast<char>(input.Byte());
  char ch = static_cast<char>(input.Byte());
  int first = input.Int(), count = input.Int();
  Text text(input.Rest());

  Text upper = Upper(text);
  FUZZ_CHECK(upper.size() == text.size());
  FUZZ_CHECK(Upper(upper) == upper);
  FUZZ_CHECK(upper.str().find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos);

  int words = WordCount(text);
  FUZZ_CHECK(words >= 0 && words <= 128);
  Text part = ExtractWords(text, first, count);
  FUZZ_CHECK(text.str().find(part.str()) != std::string::npos);
  if (first < 1 || count <= 0 || first > words) {
    FUZZ_CHECK(part.empty());
  } else {
    FUZZ_CHECK(!part.empty() && part[0] != ' ');
    int wanted = count < words - first + 1 ? count : words - first + 1;
    FUZZ_CHECK(WordCount(part) == wanted);
  }

  Text centred = Centre(text, first, ch);
  if (first <= 0) {
    FUZZ_CHECK(centred.empty());
  } else {
    FUZZ_CHECK(centred.size() == (first < 255 ? static_cast<std::size_t>(first) : 255u));
    if (text.length() <= first && first <= 255)
      FUZZ_CHECK(centred.str().substr((first - text.length()) / 2, text.size()) == text.str());
  }

  Text stripped = Strip(text, mode, ch);
  switch (mode) {
    case 'A': case 'a':
      FUZZ_CHECK(stripped.str().find(ch) == std::string::npos);
      break;
    case 'L': case 'l': case 'R': case 'r': case 'B': case 'b': {
      FUZZ_CHECK(text.str().find(stripped.str()) != std::string::npos);
      bool left = mode != 'R' && mode != 'r', right = mode != 'L' && mode != 'l';
      if (!stripped.empty()) {
        if (left) FUZZ_CHECK(stripped[0] != ch);
        if (right) FUZZ_CHECK(stripped[stripped.size() - 1] != ch);
      }
      break;
    }
    default:
      FUZZ_CHECK(stripped == text);
  }

  bool number = IsNumber(text);
  std::int16_t value = TextToInt(text);
  if (!number) FUZZ_CHECK(value == 0);
  bool known;
  long long decimal = 0;
  bool isDecimal = DecimalNumber(text.str(), known, decimal);
  if (known) {
    FUZZ_CHECK(number == isDecimal);
    if (isDecimal) FUZZ_CHECK(value == static_cast<std::int16_t>(static_cast<std::uint16_t>(decimal)));
  }
  return 0;
}
