// What the terminal is asked at start, and what its answers prove.

#include "screen/tty/terminal_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace nodapex {
namespace {

constexpr char kPlace[] = "\x1b[2;1H";
constexpr char kRep[] = "A\x1b[2b";  // xterm's "rep" for 'A' and 3

TEST(TerminalProbe, AsksWhatIsAtStake) {
  struct Case {
    const char* name;
    std::string repeatOfA;
    bool utf8, mouse;
    std::string bytes;
    int positions;
  } const cases[] = {
      {"repeat in UTF-8: both kinds of character", kRep, true, true,
       "\x1b[>c\x1b[2;1HA\x1b[2b\x1b[6n\x1b[2;1H\xE2\x94\x80\x1b[2b\x1b[6n", 2},
      {"repeat without Unicode: a character of one byte", kRep, false, true, "\x1b[>c\x1b[2;1HA\x1b[2b\x1b[6n", 1},
      {"no repeat, but the mouse: which terminal, and the end of the answers", "", true, true,
       "\x1b[>c\x1b[2;1H\x1b[6n", 1},
      {"a repeat of another form is not tried", "AAA", true, true, "\x1b[>c\x1b[2;1H\x1b[6n", 1},
      {"neither: nothing asked", "", true, false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeRequest asked = MakeProbe(kPlace, c.repeatOfA, c.utf8, c.mouse);
    EXPECT_EQ(asked.bytes, c.bytes);
    EXPECT_EQ(asked.positions, c.positions);
  }
}

TEST(TerminalProbe, TheAnswersProveWhatIsRepeatedAndWhichTerminalItIs) {
  const ProbeRequest both = MakeProbe(kPlace, kRep, true, true);
  const ProbeRequest oneByte = MakeProbe(kPlace, kRep, false, true);
  const ProbeRequest mouseOnly = MakeProbe(kPlace, "", true, true);
  struct Case {
    const char* name;
    const ProbeRequest& asked;
    ProbeAnswers answers;
    ProbeFindings found;
  } const cases[] = {
      {"xterm: both repeated", both, {{{2, 4}, {2, 4}}, {{41, 379, 0}}}, {true, true, false, false}},
      {"tmux: only a character of one byte", both, {{{2, 4}, {2, 2}}, {{84, 0, 0}}}, {true, false, false, false}},
      {"GNU screen: nothing repeated; Escape held while the mouse reports; erasing in the "
       "default colours", both,
       {{{2, 2}, {2, 2}}, {{83, 40900, 0}}}, {false, false, true, true}},
      {"no answer at all", both, {}, {false, false, false, false}},
      {"only the first answer within the bound", both, {{{2, 4}}, {}}, {true, false, false, false}},
      {"no device attributes", both, {{{2, 4}, {2, 4}}, {}}, {true, true, false, false}},
      {"a column that fits neither", both, {{{2, 3}, {2, 7}}, {}}, {false, false, false, false}},
      {"another row", both, {{{3, 4}, {24, 4}}, {}}, {false, false, false, false}},
      {"without Unicode, a second answer proves nothing", oneByte, {{{2, 4}, {2, 4}}, {}}, {true, false, false, false}},
      {"nothing tried: nothing repeated, whatever the column", mouseOnly, {{{2, 4}}, {{83, 40900, 0}}},
       {false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecideProbe(c.asked, c.answers), c.found);
  }
}

}  // namespace
}  // namespace nodapex
