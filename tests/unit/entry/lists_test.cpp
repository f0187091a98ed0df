#include "app_fixture.h"
#include "entry/ask_mailer_and_tosser.h"
#include "entry/choose_mailer.h"
#include "entry/choose_modem.h"
#include "frame/key_hook.h"

namespace nodapex {
namespace {

using testing::AppTest;

TEST_F(AppTest, ModemEntriesGiveTheirFlags) {
  struct Case { std::vector<ScriptItem> keys; const char* flags; };
  const Case cases[] = {
      {{Key::Enter}, "2400"},
      {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down,
        Key::Down, Key::Enter}, "9600,H14,V32b,V42b"},                       // entry 10
      {{Key::End, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Enter},
       "9600,V32b,V42b,V34"},                                                // entry 12
      {{Key::End, Key::Up, Key::Enter}, "9600,V32b,V42b,V34"},               // entry 17
      {{Key::End, Key::Enter}, "9600,ZYX,V32b,V42b"},                         // entry 18
  };
  for (const Case& c : cases) {
    Fresh();
    for (const ScriptItem& k : c.keys) term.Add(k);
    ChooseModem();
    EXPECT_EQ(application.speedFlags, Text(c.flags));
  }
  const Grid& g = term.Shown();
  EXPECT_EQ(g.Row(25, 1, 37), " Please choose your modem type/model ");
  EXPECT_EQ(g.At(1, 25).attr, Attr(0, 7));
}

TEST_F(AppTest, ModemListScrollsPastSixteenRows) {
  term.RecordShows(true);
  for (int i = 0; i < 16; ++i) term.Add(Key::Down);
  term.Add(Key::Enter);
  ChooseModem();
  EXPECT_EQ(application.speedFlags, Text("9600,V32b,V42b,V34"));  // entry 17
  std::string first = term.ShownHistory().front().Dump();
  std::string last = term.Shown().Dump();
  EXPECT_EQ(first.find("Zyxel 14400"), std::string::npos);
  EXPECT_NE(last.find("Generic 28.8"), std::string::npos);
  EXPECT_EQ(last.find("2400 Baud"), std::string::npos);
}

TEST_F(AppTest, ModemListIgnoresEscape) {
  term.Add({Key::Down, Key::Esc, Key::Enter});
  ChooseModem();
  EXPECT_EQ(application.speedFlags, Text("2400,MNP"));
}

TEST_F(AppTest, EscapeInAListAsksToQuitAndNevermindGoesOn) {
  SetKeyHook(KeyHook);
  term.RecordShows(true);
  term.Add({Key::Down, Key::Esc, Wait(100), 'O', Wait(100), Key::Enter});
  ChooseModem();
  EXPECT_EQ(application.speedFlags, Text("2400,MNP"));  // entry 2, still highlighted
  bool asked = false;
  for (const Grid& g : term.ShownHistory())
    if (g.Dump().find("Quit, Are you Sure ?") != std::string::npos) asked = true;
  EXPECT_TRUE(asked);
  EXPECT_EQ(term.Shown().Dump().find("Quit, Are you Sure ?"), std::string::npos);
  EXPECT_FALSE(application.quitDialogOpen);
}

TEST_F(AppTest, MailerEntriesGiveFlagsAndName) {
  struct Case { int entry; const char* flags; const char* name; };
  const Case cases[] = {
      {1, "XA", "FrontDoor  1.99b"},
      {7, "XX", "D'Bridge  1.30"},
      {14, "XX", "InterMail 2.01 "},
      {15, "", "Fruity Dog (No Flags will be used)"},
      {16, "", "Other      (No Flags will be used)"},
  };
  for (const Case& c : cases) {
    Fresh();
    application.extraFlags = "old";
    term.Add(Key::Home);
    for (int i = 1; i < c.entry; ++i) term.Add(Key::Down);
    term.Add(Key::Enter);
    ChooseMailer();
    EXPECT_EQ(application.extraFlags, Text(c.flags)) << c.entry;
    EXPECT_EQ(application.mailerName, Text(c.name)) << c.entry;
  }
  const Grid& g = term.Shown();
  EXPECT_EQ(g.Row(25, 1, 73), "Choose the correct Mailer! This entry determines your File Request Flags!");
  EXPECT_EQ(g.At(1, 25).attr, Attr(15, 4));
  EXPECT_EQ(g.At(80, 25).attr, Attr(4, 4));
}

TEST_F(AppTest, QuestionsAppendFlags) {
  struct Case { const char* before; KeyCode cm, bbs; const char* after; };
  const Case cases[] = {
      {"XA", 'Y', 'N', "XA,CM,MO"}, {"", 'y', 'n', "CM,MO"}, {"", 'N', 'N', "MO"},
      {"", 'N', 'Y', ""},           {"XA", 'n', 'y', "XA"},
  };
  for (const Case& c : cases) {
    Fresh();
    application.extraFlags = c.before;
    application.mailerName = "FrontDoor  1.99b";
    term.Type("Fmail\r\r");  // tosser typed, mailer name kept
    term.Add({c.cm, c.bbs});
    AskMailerAndTosser();
    EXPECT_EQ(application.extraFlags, Text(c.after)) << c.before << char(c.cm) << char(c.bbs);
    EXPECT_EQ(application.tosserName, Text("Fmail"));
    EXPECT_EQ(application.mailerName, Text("FrontDoor  1.99b"));
  }
}

TEST_F(AppTest, TosserAndMailerPromptsStandWhereTheyShould) {
  term.RecordShows(true);
  application.mailerName = "D'Bridge  1.30";
  term.Type("Fmail\r");
  term.Add({Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace});
  term.Type("1.5\r");
  term.Add({'Y', 'Y'});
  AskMailerAndTosser();
  EXPECT_EQ(application.mailerName, Text("D'Bridge  1.5"));
  const Grid& tosser = term.ShownHistory().front();
  EXPECT_EQ(tosser.Row(14, 1, 33), "│ What Mail Tosser are you using ");
  EXPECT_EQ(tosser.At(74, 14).ch, 179);
  EXPECT_EQ(tosser.At(34, 14).attr, Attr(0, 7));
  EXPECT_EQ(tosser.At(2, 14).attr, Attr(15, 1));
  EXPECT_EQ(tosser.At(1, 13).attr, Attr(11, 1));
  EXPECT_NE(tosser.Row(17).find("≡ IE.. Qecho, Gecho, Tosscan, Fmail, etc... ≡"), std::string::npos);
  bool sawMailer = false;
  for (const Grid& g : term.ShownHistory())
    if (g.Row(13, 16, 62) == " What is your Mailer/Frontend Name and Version " &&
        g.Row(14, 16, 29) == "D'Bridge  1.30")
      sawMailer = true;
  EXPECT_TRUE(sawMailer);
}

}  // namespace
}  // namespace nodapex
