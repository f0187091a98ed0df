#include "text/text.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace nodapex {
namespace {

TEST(Text, KeepsFirst255Characters) {
  Text t(std::string(300, 'x'));
  EXPECT_EQ(t.size(), 255u);
  t = Text(std::string(256, 'y'));
  EXPECT_EQ(t.size(), 255u);
  Text a(std::string(200, 'a'));
  EXPECT_EQ((a + a).size(), 255u);
  Text b(std::string(255, 'b'));
  b += 'c';
  EXPECT_EQ(b.size(), 255u);
}

TEST(Text, UpperMapsAsciiAndEightLetters) {
  EXPECT_EQ(Upper("abc xyz 123 ABC"), Text("ABC XYZ 123 ABC"));
  struct Case { unsigned char in, out; };
  const Case cases[] = {{132, 142}, {129, 154}, {148, 153}, {134, 143}, {145, 146},
                        {130, 144}, {164, 165}, {135, 128}, {160, 160}, {142, 142}, {'{', '{'}};
  for (const Case& c : cases) {
    Text in(std::string(1, static_cast<char>(c.in)));
    EXPECT_EQ(Upper(in).at(0), c.out) << "code " << int(c.in);
  }
}

TEST(Text, WordCount) {
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {"   ", 0}, {"a", 1}, {" a  b ", 2}, {"a,b\tc", 1}, {"John Q Public", 3}};
  for (auto [in, n] : cases) EXPECT_EQ(WordCount(in), n) << '"' << in << '"';
}

TEST(Text, ExtractWords) {
  struct Case { const char* text; int first, count; const char* want; };
  const Case cases[] = {
      {"a b ", 2, 1, "b "},              // the last word keeps the trailing blank
      {"a b c", 2, 1, "b"},
      {"a  b  c", 1, 2, "a  b"},         // blanks between the words are kept
      {"  a  b  ", 1, 1, "a"},
      {"a b", 1, 5, "a b"},              // no word first+count: to the end
      {"a b ", 2, 2147483647, "b "},
      {"a b  ", 1, 2, "a b  "},
      {"a b", 3, 1, ""},                 // no word `first`
      {"a b", 1, 0, ""},
      {"a b", 1, -1, ""},
      {"a b", 0, 1, ""},
      {"", 1, 1, ""},
      {"1 482 3 Home", 3, 1, "3"},
      {"1 482 3 ", 3, 1, "3 "},
      {"Dallas TX", 1, 1, "Dallas"},
      {"New York NY", 1, 2, "New York"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtractWords(c.text, c.first, c.count), Text(c.want))
        << '"' << c.text << "\" " << c.first << ' ' << c.count;
}

TEST(Text, ReplaceCharChangesInPlace) {
  Text t = "1:482/3";
  ReplaceChar(t, '/', ' ');
  ReplaceChar(t, ':', ' ');
  EXPECT_EQ(t, Text("1 482 3"));
}

TEST(Text, Strip) {
  struct Case { const char* text; char mode; char ch; const char* want; };
  const Case cases[] = {
      {"\\\\a\\b\\\\", 'L', '\\', "a\\b\\\\"}, {"\\\\a\\b\\\\", 'r', '\\', "\\\\a\\b"},
      {"\\\\a\\b\\\\", 'B', '\\', "a\\b"},     {"\\\\a\\b\\\\", 'a', '\\', "ab"},
      {"xax", 'Q', 'x', "xax"},                {"", 'A', 'x', ""},
      {"FrontDoor <= 1.99b", 'A', '=', "FrontDoor < 1.99b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Strip(c.text, c.mode, c.ch), Text(c.want)) << c.text << ' ' << c.mode;
}

TEST(Text, CentreAndPads) {
  EXPECT_EQ(Centre("ab", 7, '-'), Text("--ab---"));
  EXPECT_EQ(Centre("abc", 3, '-'), Text("abc"));
  EXPECT_EQ(Centre("abcdef", 2, '-'), Text("cd"));  // the middle of a longer text
  EXPECT_EQ(Centre("abcdefg", 4, '-'), Text("bcde"));
  EXPECT_EQ(Centre("", 3, '-'), Text("---"));
  EXPECT_EQ(PadRight("ab", 4, '.'), Text("ab.."));
  EXPECT_EQ(PadRight("abcdef", 3, '.'), Text("abc"));
  EXPECT_EQ(PadLeft("ab", 4, '.'), Text("..ab"));
  EXPECT_EQ(PadLeft("abcdef", 3, '.'), Text("abc"));
  // Widths past 255 give the first 255 characters of the full result.
  EXPECT_EQ(Centre("ab", INT_MAX, '-'), Text(255, '-'));
  EXPECT_EQ(Centre("ab", 256, '-'), Text(127, '-') + "ab" + Text(126, '-'));
  EXPECT_EQ(PadRight("ab", INT_MAX, '.'), "ab" + Text(253, '.'));
  EXPECT_EQ(PadLeft("ab", INT_MAX, '.'), Text(255, '.'));
  EXPECT_EQ(LeftChars("abcdef", 2), Text("ab"));
  EXPECT_EQ(LeftChars("ab", 5), Text("ab"));
  EXPECT_EQ(RightChars("abcdef", 2), Text("ef"));
  EXPECT_EQ(RightChars("ab", 5), Text("ab"));
}

// A text shortened to a width, and what it must become.
struct Shortening {
  std::string text;
  int width;
  std::string shortened;
};

// Each case as `shorten` gives it, never wider than its width.
void ExpectShortened(Text (*shorten)(std::string_view, int), const std::vector<Shortening>& cases) {
  for (const Shortening& c : cases) {
    Text got = shorten(c.text, c.width);
    EXPECT_EQ(got.str(), c.shortened) << c.text.substr(0, 20) << " in " << c.width;
    EXPECT_LE(got.length(), std::max(c.width, 0));
  }
}

TEST(Text, ShortenAtStart) {
  const std::string long300 = std::string(297, 'a') + "end";
  ExpectShortened(ShortenAtStart,
                  {
                      {"", 10, ""},
                      {"abc", 3, "abc"},
                      {"/home/sysop/fido", 16, "/home/sysop/fido"},
                      {"/home/sysop/fido", 14, ".../sysop/fido"},
                      {"/home/sysop/fido", 4, "...o"},
                      {"abcdef", 3, "def"},  // no room for the dots
                      {"abcdef", 0, ""},
                      {"abcdef", -1, ""},
                      {long300, 255, "..." + long300.substr(300 - 252)},  // more than 255 bytes given
                      {long300, 1000, "..." + long300.substr(300 - 252)},
                  });
}

TEST(Text, ShortenAtEnd) {
  const std::string long300 = "start" + std::string(295, 'a');
  ExpectShortened(ShortenAtEnd,
                  {
                      {"", 10, ""},
                      {"1:482/999", 9, "1:482/999"},
                      {"1:482/12345678", 11, "1:482/12..."},
                      {"abcdef", 4, "a..."},
                      {"abcdef", 3, "abc"},  // no room for the dots
                      {"abcdef", -1, ""},
                      {long300, 1000, long300.substr(0, 252) + "..."},  // more than 255 bytes given
                  });
}

TEST(Text, Replicate) {
  EXPECT_EQ(Replicate(0, 'x'), Text(""));
  EXPECT_EQ(Replicate(3, 'x'), Text("xxx"));
  EXPECT_EQ(Replicate(80, 'x').size(), 80u);
  EXPECT_EQ(Replicate(81, 'x'), Text("x"));  // above 80: one character
}

TEST(Text, IntToText) {
  EXPECT_EQ(IntToText(0), Text("0"));
  EXPECT_EQ(IntToText(13), Text("13"));
  EXPECT_EQ(IntToText(-2147483647 - 1), Text("-2147483648"));
}

TEST(Text, IsNumberTextToIntAndNumberValue) {
  struct Case { const char* text; bool number; int value; std::int64_t whole; };
  const Case cases[] = {
      {"0", true, 0, 0},
      {"482", true, 482, 482},
      {" -5", true, -5, -5},
      {"+7", true, 7, 7},
      {"$1E2", true, 0x1E2, 0x1E2},
      {"$ff", true, 255, 255},
      {"-$10", true, -16, -16},
      {"0007", true, 7, 7},
      {"2147483647", true, -1, 2147483647},
      {"-2147483648", true, 0, -2147483648LL},
      {"70000", true, 4464, 70000},
      {"32768", true, -32768, 32768},
      {"$FFFFFFFF", true, -1, -1},  // the 32-bit pattern
      {"5 ", false, 0, 0},
      {"3.1", false, 0, 0},
      {"2147483648", false, 0, 0},
      {"-2147483649", false, 0, 0},
      {"", false, 0, 0},
      {"   ", false, 0, 0},
      {"-", false, 0, 0},
      {"$", false, 0, 0},
      {"x", false, 0, 0},
      {"1E2", false, 0, 0},
      {"$1G", false, 0, 0},
      {"$123456789", false, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(NumberValue(c.text), c.whole) << '"' << c.text << '"';
  }
}

TEST(Text, PosFindsFirstOccurrenceFromOne) {
  EXPECT_EQ(Pos("DOE", ",3,X,JOHN_DOE"), 11);
  EXPECT_EQ(Pos("HUB", "HUB,100,HUB"), 1);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Pos("x", "abc"), 0);
}

TEST(Text, FileExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"NODELIST.123", "123"}, {"nl/NODELIST.1234", "123"}, {"NODELIST", ""},
      {"a.b.c", "b.c"},        {"dir.x/NODELIST", ""},     {"C:NODE.ZIP", "ZIP"},
      {"x.", ""},
  };
  for (auto [in, want] : cases) EXPECT_EQ(FileExtension(in), Text(want)) << in;
}

TEST(Cp437, TableCoversAllCodes) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUnicode(1), U'\u263A');
  EXPECT_EQ(Cp437ToUnicode(27), U'\u2190');
  EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');
  EXPECT_EQ(Cp437ToUnicode(177), U'\u2592');
  EXPECT_EQ(Cp437ToUnicode(219), U'\u2588');
  EXPECT_EQ(Cp437ToUnicode(240), U'\u2261');
  EXPECT_EQ(Cp437ToUnicode(250), U'\u00B7');
  EXPECT_EQ(Cp437ToUnicode(251), U'\u221A');
  EXPECT_EQ(Cp437ToUnicode(254), U'\u25A0');
  // No code reaches the terminal as a control character.
  for (int i = 0; i < 256; ++i) {
    char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(i));
    EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) << i;
  }
  // Every printable code comes back from its Unicode form.
  for (int i = 32; i < 256; ++i) {
    if (i == 127) continue;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(i))), i) << i;
  }
}

TEST(Cp437, TypedCharactersWithoutAFormAreRefused) {
  EXPECT_EQ(UnicodeToCp437(U'é'), 130);
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(U'ő'), -1);
  EXPECT_EQ(UnicodeToCp437(0x7F), -1);
  std::string out;
  EXPECT_TRUE(Utf8ToCp437("J\xC3\xB6rg \xE2\x89\xA1", out));
  EXPECT_EQ(out, "J\x94rg \xF0");
  EXPECT_FALSE(Utf8ToCp437("a\xE2\x82\xAC", out));
  EXPECT_EQ(out, "a?");
  EXPECT_EQ(Cp437ToUtf8(Text("\xF0 \xB1")), "\xE2\x89\xA1 \xE2\x96\x92");
}

TEST(Cp437, RecognisesUtf8Files) {
  EXPECT_TRUE(IsNonAsciiUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
  EXPECT_FALSE(IsNonAsciiUtf8("plain ascii"));
  EXPECT_FALSE(IsNonAsciiUtf8("cp437 \x81 byte"));
  EXPECT_FALSE(IsNonAsciiUtf8("cut \xC3"));
  EXPECT_FALSE(IsNonAsciiUtf8("overlong \xC0\xAF"));
}

// A file is UTF-8 when every part judged is and one part is not ASCII.
TEST(Utf8Decision, EveryPartValidAndOneNotAscii) {
  struct Case {
    std::vector<std::string> parts;
    bool utf8;
  };
  const Case cases[] = {
      {{}, false},
      {{"plain", "ascii"}, false},
      {{"plain", "Gr\xC3\xBC\xC3\x9F" "e"}, true},
      {{"Gr\xC3\xBC\xC3\x9F" "e", "cp437 \x81 byte"}, false},
      {{"cp437 \x81 byte", "Gr\xC3\xBC\xC3\x9F" "e"}, false},
      {{"cut \xC3"}, false},
  };
  for (const Case& c : cases) {
    Utf8Decision decision;
    for (const std::string& part : c.parts) decision.Judge(part);
    EXPECT_EQ(decision.Utf8(), c.utf8) << ::testing::PrintToString(c.parts);
  }
}

}  // namespace
}  // namespace nodapex
