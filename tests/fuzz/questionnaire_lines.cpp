// The questionnaire reader on any file. In one mode the bytes are taken as
// they come and the questions compared with a plain reading: its own UTF-8
// check and decoding, then the lines. In the other the bytes are a code page
// 437 questionnaire that an NC saved as UTF-8 (a byte-order mark or not): its
// questions must come back as they were, where code page 437 has the
// character.

#include <string>
#include <vector>

#include "entry/questionnaire_lines.h"
#include "fuzz_input.h"
#include "text/cp437.h"

using namespace nodapex;

namespace {

// The code points of `s` when it is valid UTF-8 (shortest forms, no
// surrogates, nothing past U+10FFFF); false otherwise.
bool PlainDecode(const std::string& s, std::u32string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                    : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t u = n == 1 ? c : c & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      u = u << 6 | (d & 0x3F);
    }
    static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (u < kLeast[n] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
    out += u;
    i += n;
  }
  return true;
}

// CR LF, CR and LF end a line; each line keeps its first 255 characters.
std::vector<Text> PlainLines(const std::string& text) {
  std::vector<Text> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text.substr(i, std::min<std::size_t>(end - i, Text::kMaxLength)));
    i = end;
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

std::vector<Text> PlainQuestions(const std::string& bytes) {
  std::string file = bytes.substr(0, bytes.find('\x1a'));
  std::u32string chars;
  bool utf8 = PlainDecode(file, chars);
  bool nonAscii = false;
  for (char32_t u : chars) nonAscii = nonAscii || u >= 0x80;
  if (!utf8 || !nonAscii) return PlainLines(file);
  std::string text;
  for (std::size_t i = chars.size() && chars[0] == 0xFEFF ? 1 : 0; i < chars.size(); ++i) {
    char32_t u = chars[i];
    int c = u < 32 ? static_cast<int>(u) : UnicodeToCp437(u);
    text += c < 0 ? '?' : static_cast<char>(c);
  }
  return PlainLines(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::uint8_t mode = input.Byte();
  std::string bytes = input.Rest();
  if ((mode & 1) == 0) {
    FUZZ_CHECK(QuestionnaireLines(bytes) == PlainQuestions(bytes));
    return 0;
  }

  // Questions of code page 437 (a line end, a Ctrl-Z or a byte 0 ends one),
  // with at least one character beyond ASCII so that the file is UTF-8.
  std::vector<std::string> questions(1);
  for (char c : bytes) {
    if (c == '\r' || c == '\n' || c == '\x1a' || c == '\0')
      questions.emplace_back();
    else
      questions.back() += c;
  }
  questions.back() += '\xE1';
  std::string file = (mode & 2) ? "\xEF\xBB\xBF" : "";
  for (const std::string& question : questions)
    file += Cp437ToUtf8(std::string_view(question)) + ((mode & 4) ? "\r\n" : "\n");
  std::vector<Text> lines = QuestionnaireLines(file);
  FUZZ_CHECK(lines.size() == questions.size());
  for (std::size_t q = 0; q < questions.size(); ++q) {
    // The PC's glyphs for the control codes have no code page 437 form as
    // characters: they are read as "?".
    std::string want = questions[q].substr(0, Text::kMaxLength);
    for (char& c : want)
      if (static_cast<unsigned char>(c) < 32 || c == '\x7f') c = '?';
    FUZZ_CHECK(lines[q].str() == want);
  }
  return 0;
}
