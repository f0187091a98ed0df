#include "entry/enter_system_information.h"

#include "app_fixture.h"
#include "frame/key_hook.h"
#include "scripted_terminal.h"

namespace nodapex {
namespace {

using testing::AppTest;

class InformationFormTest : public AppTest {
 protected:
  void Prepare() override {
    SetKeyHook(KeyHook);
    term.RecordShows(true);
  }
  // Runs the form until it returns (true) or the script runs dry (false).
  bool RunForm() {
    try {
      EnterSystemInformation();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  // The keys of the first three fields, then the two phone numbers, which
  // move on by themselves when full.
  void TypeUpToCity() {
    term.Type("Some BBS\rJohn Smith\r01/01/1960\r");
    term.Type("214-555-1234");
    term.Type("214-555-4321");
    term.Type("\r");  // passes the "·" of the optional mailing address
  }
  const Cursor& cursor() { return term.Shown().cursor; }
};

TEST_F(InformationFormTest, NewModeStartsWithPhonePrefixesAndPlaceholder) {
  EXPECT_FALSE(RunForm());
  const NodeApplication& a = application;
  EXPECT_EQ(a.bbsPhone, Text("1-"));
  EXPECT_EQ(a.voicePhone, Text("1-"));
  EXPECT_EQ(a.mailingAddress, Text("\xFA"));
  EXPECT_EQ(a.sysopName, Text(""));
  const Grid& g = term.Shown();
  // Twelve pad positions, then the guide line from column 37.
  EXPECT_EQ(g.Row(11, 3, 38), " BBS Phone          1-··············");
  EXPECT_EQ(g.At(3, 11).attr, Attr(7, 1));
  EXPECT_EQ(g.At(37, 11).attr, Attr(0, 7));  // guide line
  EXPECT_EQ(g.At(23, 8).attr, Attr(15, 4));  // field 1 being edited
  EXPECT_EQ(g.At(23, 9).attr, Attr(0, 7));
  EXPECT_EQ(g.Row(25, 1, 37), " Press F10 when Done or ESC to Abort ");
  EXPECT_NE(g.Row(20).find("Enter the BBS Name that will appear in the Nodelist"), std::string::npos);
  EXPECT_EQ(cursor().col, 23);
  EXPECT_EQ(cursor().row, 8);
}

TEST_F(InformationFormTest, SysopNameMustHaveTwoWords) {
  for (const char* name : {"John", "John Q Public"}) {
    Fresh();
    term.Type(std::string("Some BBS\r") + name + "\r");
    term.Add(Wait(3000));
    EXPECT_FALSE(RunForm());
    EXPECT_TRUE(term.EverShowed(
        20, " ≡ You MUST use your FIRST and LAST Name. One Word Names Are not Permitted ≡ "))
        << name;
    bool marked = false;
    for (const Grid& g : term.ShownHistory())
      if (g.At(20, 9).ch == 251 && g.At(20, 9).attr == Attr(14, 1)) marked = true;
    EXPECT_TRUE(marked) << name;
    EXPECT_EQ(term.Shown().At(20, 9).ch, ' ');  // the mark goes after the wait
    EXPECT_EQ(cursor().row, 9) << name;  // back in the sysop-name field
    EXPECT_EQ(application.sysopName, Text(name));
  }
}

TEST_F(InformationFormTest, NorthAmericanPhoneMustHave14Characters) {
  term.Type("Some BBS\rJohn Smith\r01/01/1960\r");
  term.Type("21455512345\r");  // 13 characters with the "1-"
  term.Add(Wait(3000));
  EXPECT_FALSE(RunForm());
  EXPECT_TRUE(term.EverShowed(20, "There appears to be something wrong with this entry"));
  EXPECT_EQ(cursor().row, 11);
  EXPECT_EQ(cursor().col, 36);  // after the text
  EXPECT_EQ(application.bbsPhone, Text("1-21455512345"));
}

TEST_F(InformationFormTest, FreeFormPhonesStartEmptyAndTakeAnyLength) {
  settings.freeFormPhone = true;
  term.Type("Some BBS\rJohn Smith\r01/01/1960\r555-1234\r49.30.1234\r");
  EXPECT_FALSE(RunForm());
  EXPECT_EQ(application.bbsPhone, Text("555-1234"));
  EXPECT_EQ(application.voicePhone, Text("49.30.1234"));
  EXPECT_EQ(cursor().row, 13);  // on to the mailing address
  EXPECT_FALSE(term.EverShowed(20, "There appears to be something wrong"));
}

TEST(BbsPhone, FourteenCharactersFreeFormOrUnpublished) {
  struct Case { const char* phone; bool freeForm; bool accepted; };
  const Case cases[] = {
      {"1-214-555-1234", false, true}, {"1-21455512345", false, false},
      {"1-", false, false},            {"", true, true},
      {"555-1234", true, true},        {"-Unpublished-", false, true},
      {"-UNPUBLISHED-", false, true},  {"-unpublished-", true, true},
      {"-Unpublished", false, false},  {"-Unpublished--", false, true},  // 14 characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BbsPhoneAccepted(c.phone, c.freeForm), c.accepted) << c.phone << c.freeForm;
    EXPECT_EQ(IsUnpublishedPhone(c.phone), Upper(c.phone) == Text("-UNPUBLISHED-")) << c.phone;
  }
}

// Both phone styles: an update opens with the nodelist's word for no phone,
// spelt as the nodelist format has it, and passes on with it; a new
// application takes it typed, in any case, once the "1-" is gone.
TEST_F(InformationFormTest, TheBbsPhoneTakesUnpublishedInEitherModeAndStyle) {
  for (bool freeForm : {false, true}) {
    for (bool update : {true, false}) {
      SCOPED_TRACE(std::string(update ? "update" : "new") + (freeForm ? ", free-form" : ""));
      Fresh();
      settings.freeFormPhone = freeForm;
      application.isUpdate = update;
      if (update) {
        application.bbsName = "Inet_BBS";
        application.city = "Any_City_ST";
        application.lookupName = "Jane Roe";
        application.bbsPhone = "-UNPUBLISHED-";
        term.Type("\r\r01/01/1960\r\r");
      } else {
        term.Type("Inet BBS\rJane Roe\r01/01/1960\r");
        term.Add({Key::End, Key::CtrlU});
        term.Type("-unpublished-\r");
      }
      term.Type(freeForm ? "555-4321\r" : "214-555-4321");
      EXPECT_FALSE(RunForm());
      EXPECT_EQ(application.bbsPhone, Text("-Unpublished-"));
      EXPECT_EQ(term.Shown().Row(11, 23, 36), "-Unpublished-·");
      EXPECT_FALSE(term.EverShowed(20, "There appears to be something wrong"));
      EXPECT_EQ(cursor().row, 13);  // on to the mailing address
      EXPECT_EQ(term.Bells(), 0);
    }
  }
  // The voice phone keeps its rules.
  Fresh();
  term.Type("Inet BBS\rJane Roe\r01/01/1960\r214-555-1234");
  term.Add({Key::CtrlU});
  term.Type("-Unpublished-\r");
  EXPECT_FALSE(RunForm());
  EXPECT_EQ(application.voicePhone, Text("-e-"));  // "#" takes "e"
  EXPECT_EQ(term.Bells(), 10);  // every other letter refused
}

TEST_F(InformationFormTest, FullFieldsMoveOnAndStateIsUpperCased) {
  TypeUpToCity();
  term.Type("Dallas\rtx");
  EXPECT_FALSE(RunForm());
  EXPECT_EQ(application.bbsPhone, Text("1-214-555-1234"));
  EXPECT_EQ(application.voicePhone, Text("1-214-555-4321"));
  EXPECT_EQ(application.state, Text("TX"));
  EXPECT_EQ(cursor().row, 16);  // zip code
}

TEST_F(InformationFormTest, EmptyFieldCannotBeLeft) {
  term.Type("\r");
  EXPECT_FALSE(RunForm());
  EXPECT_EQ(term.Bells(), 1);
  EXPECT_EQ(cursor().row, 8);
}

TEST_F(InformationFormTest, F10RightAfterTypingTheZipNeedsASecondF10) {
  TypeUpToCity();
  term.Type("Dallas\rtx75201");
  term.Add({Key::F10, Wait(2000), Key::F10});
  EXPECT_TRUE(RunForm());
  EXPECT_TRUE(term.EverShowed(20, " ≡ You MUST fill in all the required information ≡ "));
  const NodeApplication& a = application;
  EXPECT_EQ(a.zipCode, Text("75201"));
  EXPECT_EQ(a.referredBy, Text(""));
  EXPECT_EQ(a.mailingAddress, Text("\xFA"));
  EXPECT_EQ(a.city, Text("Dallas"));
  EXPECT_TRUE(a.formComplete);
  EXPECT_TRUE(term.ScriptDone());
}

TEST_F(InformationFormTest, F10FinishesWithoutTheChecksOfTheFieldsItLeaves) {
  TypeUpToCity();
  term.Type("Dallas\rtx75201");
  // Back up from the zip code to the sysop name, make it one word, and finish there.
  for (int i = 0; i < 7; ++i) term.Add(Key::Up);
  term.Add({Key::End, Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace,
            Key::Backspace, Key::Backspace, Key::F10});
  EXPECT_TRUE(RunForm());
  EXPECT_EQ(application.sysopName, Text("John"));
  EXPECT_FALSE(term.EverShowed(20, " ≡ You MUST use your FIRST and LAST Name."));
  EXPECT_TRUE(application.formComplete);
}

TEST_F(InformationFormTest, UpdateModeTakesTheLookedUpNameAgainAtEveryPass) {
  application.isUpdate = true;
  application.city = "Dallas_TX";
  application.bbsName = "Some_BBS";
  application.lookupName = "John Doe";
  application.sysopName = "John_Doe";
  term.Add({Key::Down, Key::End, Key::Backspace, Key::Backspace, Key::Backspace});
  term.Type("Roe");
  term.Add({Key::F10, Wait(2000)});  // the date of birth is still empty
  EXPECT_FALSE(RunForm());
  EXPECT_TRUE(term.EverShowed(20, " ≡ You MUST fill in all the required information ≡ "));
  bool typed = false;
  for (const Grid& g : term.ShownHistory())
    if (g.Row(9, 23, 30) == "John Roe") typed = true;
  EXPECT_TRUE(typed);
  EXPECT_EQ(application.sysopName, Text("John Doe"));
  EXPECT_EQ(term.Shown().Row(9, 23, 30), "John Doe");
}

TEST_F(InformationFormTest, ReferredByShowsTheReminder) {
  TypeUpToCity();
  term.Type("Dallas\rtx75201\r");
  EXPECT_FALSE(RunForm());
  EXPECT_EQ(cursor().row, 17);
  EXPECT_NE(term.Shown().Row(22).find(" = Please ensure all information is correct before saving = "),
            std::string::npos);
  EXPECT_EQ(term.Shown().At(10, 22).attr, Attr(15, 4));
}

TEST_F(InformationFormTest, UpdateModeSplitsTheLocation) {
  struct Case { const char* location; const char* city; const char* state; };
  const Case cases[] = {{"Dallas_TX", "Dallas", "TX"},
                        {"New_York_NY", "New York", "NY"},
                        {"Dallas", "", "Dallas"}};
  for (const Case& c : cases) {
    Fresh();
    application.isUpdate = true;
    application.city = c.location;
    application.bbsName = "Some_BBS";
    application.lookupName = "John Doe";
    application.sysopName = "John_Doe";
    EXPECT_FALSE(RunForm());
    EXPECT_EQ(application.city, Text(c.city)) << c.location;
    EXPECT_EQ(application.state, Text(c.state)) << c.location;
    EXPECT_EQ(application.bbsName, Text("Some BBS"));
    EXPECT_EQ(application.sysopName, Text("John Doe"));  // the name looked for
    EXPECT_EQ(application.voicePhone, Text("1-"));
  }
  EXPECT_EQ(term.Shown().Row(14, 23, 28), "······");
}

}  // namespace
}  // namespace nodapex
