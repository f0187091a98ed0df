#include "entry/flags_asked_about.h"

#include <algorithm>
#include <set>
#include <string>

#include "app_fixture.h"
#include "entry/ask_mailer_and_tosser.h"
#include "entry/choose_mailer.h"
#include "entry/choose_modem.h"
#include "record/nodelist_flags.h"

namespace nodapex {
namespace {

using testing::AppTest;

// Picks entry `k` of the list on the screen.
void Pick(ScriptedTerminal& term, int k) {
  term.Add(Key::Home);
  for (int i = 1; i < k; ++i) term.Add(Key::Down);
  term.Add(Key::Enter);
}

// What the screens themselves give, every entry of both lists chosen and
// both questions answered either way, is what an update takes from the
// answers alone: no flag more, none less, none twice.
TEST_F(AppTest, TheFlagsAskedAboutAreThoseTheListsAndQuestionsGive) {
  std::set<std::string> given;
  for (int k = 1; k <= 18; ++k) {
    Fresh();
    Pick(term, k);
    ChooseModem();
    std::vector<Text> flags = SplitFlags(application.speedFlags);
    ASSERT_FALSE(flags.empty()) << k;
    EXPECT_TRUE(IsNumber(flags.front())) << "the speed comes first: " << k;
    for (std::size_t i = 1; i < flags.size(); ++i) given.insert(flags[i].str());
  }
  for (int k = 1; k <= 16; ++k) {
    Fresh();
    Pick(term, k);
    ChooseMailer();
    for (const Text& f : SplitFlags(application.extraFlags)) given.insert(f.str());
  }
  for (KeyCode cm : {'Y', 'N'}) {
    for (KeyCode bbs : {'Y', 'N'}) {
      Fresh();
      term.Type("\r\r");
      term.Add({cm, bbs});
      AskMailerAndTosser();
      for (const Text& f : SplitFlags(application.extraFlags)) given.insert(f.str());
    }
  }
  std::vector<Text> asked = FlagsAskedAbout();
  std::set<std::string> askedSet;
  for (const Text& f : asked) askedSet.insert(f.str());
  EXPECT_EQ(askedSet.size(), asked.size()) << "each once";
  EXPECT_EQ(askedSet, given);
  for (const char* flag : {"V32b", "V42b", "H14", "ZYX", "XA", "XW", "CM", "MO"})
    EXPECT_EQ(askedSet.count(flag), 1u) << flag;
  for (const char* notAsked : {"2400", "9600", "IBN", "INA", "ITN", "IVM", "U", "ENC", "LO"})
    EXPECT_EQ(askedSet.count(notAsked), 0u) << notAsked;
}

TEST_F(AppTest, TheQuestionsLeaveTheEntrysOtherFlagsKept) {
  struct Case { const char* entry; const char* kept; };
  const Case cases[] = {
      {"CM,XA,V32B,IBN:bbs.example.org,INA:bbs.example.org,U,ENC",
       "IBN:bbs.example.org,INA:bbs.example.org,U,ENC"},
      {"", ""},  // a new application, or an update whose entry was not found
  };
  for (const Case& c : cases) {
    Fresh();
    application.entryFlags = c.entry;
    application.keptFlags = "old";
    term.Type("\r\r");
    term.Add({'N', 'Y'});
    AskMailerAndTosser();
    EXPECT_EQ(application.extraFlags, Text(""));  // the answers give none: no CM
    EXPECT_EQ(application.keptFlags, Text(c.kept)) << c.entry;
  }
}

}  // namespace
}  // namespace nodapex
