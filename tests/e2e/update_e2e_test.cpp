// The update road in the real program: the address, the nodelist and the
// entry found there, through to the application file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "application_steps.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

const char* const kNodelist =
    ";A FidoNet Nodelist for Friday, January 5, 2024\r\n"
    "Host,482,Metro_Net,Dallas_TX,Jim_Roe,1-214-555-0000,9600,CM\r\n"
    ",3,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600,XA\r\n"
    ",4,Other_BBS,Any_City_ST,John_Doe,1-555-555-4444,9600,XA\r\n"
    "\x1a";

// Runs the program in `dir`, which "~" names as well.
RunOptions AtHome(const TempDir& dir) {
  RunOptions options;
  options.workDir = dir.path();
  options.env = {{"HOME", dir.path()}};
  return options;
}

// From the mode menu to the prompt for the current node number.
bool ChooseTheUpdate(TerminalSession& s) {
  if (!s.WaitForScreenText("Update your Current Nodelist Entry")) return false;
  s.SendKeys("u");
  return s.WaitForText(14, "Enter Your CURRENT Node Number");
}

// The first field of the form has the cursor, behind the system name found.
bool WaitForTheFormFound(TerminalSession& s) {
  return s.WaitForText(8, " BBS Name") &&
         s.WaitFor([&] { return s.CursorRow() == 8 && s.CursorCol() == 31; },
                   "the cursor in the first field");
}

// What a form field shows: `width` cells from column 23.
std::string Field(const TerminalSession& s, int row, int width) {
  std::string text;
  for (int col = 23; col < 23 + width; ++col) text += s.CellText(col, row);
  return text;
}

TEST(UpdateE2e, TheEntryFoundOpensTheFormAndTheNodelistLineKeepsTheNode) {
  TempDir dir(false);
  mkdir((dir / "fido").c_str(), 0755);
  dir.Write("fido/NODELIST.123", kNodelist);
  dir.Write("Intro.txt", "Welcome to the net\r\n");
  TerminalSession s(NODAPEX_BINARY, AtHome(dir));
  ASSERT_TRUE(ChooseTheUpdate(s));
  s.SendKeys("482/3\r");
  ASSERT_TRUE(s.WaitForText(14, "That is NOT a valid Node Number"));
  s.SendKey(PcKey::End);  // ends the wait
  ASSERT_TRUE(s.WaitFor([&] { return !s.ScreenContains("NOT a valid"); }, "the prompt again"));
  s.SendKeys("1:482/3\r");

  ASSERT_TRUE(s.WaitForText(13, "Enter Location (dir) and Name of your Nodelist"));
  s.SendKeys("~/fido/nodelst\r");
  ASSERT_TRUE(s.WaitForText(14, "The was a Problem Finding ~/fido/nodelst.*", 4000));
  s.SendKey(PcKey::End);
  // The text typed is offered again: mend it.
  ASSERT_TRUE(s.WaitFor([&] { return s.Row(14).find("~/fido/nodelst·") != std::string::npos; },
                        "the text typed offered again"));
  s.SendKey(PcKey::Backspace);
  s.SendKey(PcKey::Backspace);
  s.SendKeys("ist\r");
  ASSERT_TRUE(s.WaitForText(14, "FOUND ~/fido/nodelist.123", 4000));

  ASSERT_TRUE(s.WaitForText(13, "Enter Your Name As it Appears in the Nodelist", 4000));
  s.SendKeys("John Doe\r");
  ASSERT_TRUE(WaitForTheFormFound(s));
  EXPECT_FALSE(s.ScreenContains("Welcome to the net"));
  EXPECT_EQ(Field(s, 8, 9), "Some BBS·");
  EXPECT_EQ(Field(s, 9, 9), "John Doe·");
  EXPECT_EQ(Field(s, 11, 14), "1-555-555-1234");
  EXPECT_EQ(Field(s, 14, 9), "Any City·");
  EXPECT_EQ(Field(s, 15, 2), "ST");

  s.SendKeys("\r\r01/01/1960\r\r214-555-4321\r\r\r75201");
  s.SendKey(PcKey::Up);  // stores the zip code
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 15; }, "the cursor in the state field"));
  s.SendKey(PcKey::F10);
  ASSERT_TRUE(s.WaitForText(25, "Please choose your modem type/model"));
  ASSERT_TRUE(AnswerTheQuestions(s));

  ASSERT_TRUE(s.WaitForText(7, "A file Doe.App has been created in"));
  std::string app = dir.Read("Doe.App");
  EXPECT_NE(app.find("\r\n,3,Some_BBS,Any_City_ST,John_Doe,1-555-555-1234,9600,H14,V32b,V42b,"
                     "XA,CM,MO\r\n"),
            std::string::npos)
      << app;
  // Whatever comes after the summary reads keys, and Escape asks to quit.
  EXPECT_EQ(QuitTheRun(s), 0);
}

// A node reached only over the internet, listed without a phone, updates its
// entry: of last year's list and this week's, the newer is read, and the
// request keeps the phone and every flag that the screens do not ask about.
TEST(UpdateE2e, AnInternetOnlyEntryKeepsItsPhoneAndFlags) {
  TempDir dir(false);
  mkdir((dir / "fido").c_str(), 0755);
  dir.Write("fido/NODELIST.365",
            ";A FidoNet Nodelist for Friday, December 30, 2022\r\n"
            ",5,Old_BBS,Any_City_ST,Jim_Roe,1-555-555-5555,9600,XA\r\n\x1a");
  dir.Write("fido/NODELIST.001",
            ";A FidoNet Nodelist for Friday, January 5, 2024\r\n"
            ",4,Other_BBS,Any_City_ST,John_Doe,1-555-555-4444,9600,XA\r\n"
            ",5,Inet_BBS,Any_City_ST,Jane_Roe,-Unpublished-,300,CM,XA,IBN,"
            "INA:bbs.example.org,ITN:60177,U,ENC\r\n\x1a");
  // The older list has the higher number; it would be taken on a tie.
  const timespec lastYear[2] = {{1672444800, 0}, {1672444800, 0}};
  const timespec thisWeek[2] = {{1704412800, 0}, {1704412800, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "fido/NODELIST.365").c_str(), lastYear, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "fido/NODELIST.001").c_str(), thisWeek, 0), 0);
  TerminalSession s(NODAPEX_BINARY, AtHome(dir));
  ASSERT_TRUE(ChooseTheUpdate(s));
  s.SendKeys("1:482/5\r");
  ASSERT_TRUE(s.WaitForText(13, "Enter Location (dir) and Name of your Nodelist"));
  s.SendKeys("~/fido/NODELIST\r");
  ASSERT_TRUE(s.WaitForText(14, "FOUND ~/fido/NODELIST.001", 4000));
  ASSERT_TRUE(s.WaitForText(13, "Enter Your Name As it Appears in the Nodelist", 4000));
  s.SendKeys("Jane Roe\r");
  ASSERT_TRUE(WaitForTheFormFound(s));
  EXPECT_EQ(Field(s, 8, 9), "Inet BBS·");
  EXPECT_EQ(Field(s, 11, 14), "-Unpublished-·");

  // The phone passes on to the voice phone as it stands.
  s.SendKeys("\r\r01/01/1960\r\r");
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 12; }, "the cursor in the voice phone"));
  s.SendKeys("214-555-4321\r\r\r75201");
  s.SendKey(PcKey::Up);  // stores the zip code
  ASSERT_TRUE(s.WaitFor([&] { return s.CursorRow() == 15; }, "the cursor in the state field"));
  EXPECT_FALSE(s.ScreenContains("There appears to be something wrong"));
  s.SendKey(PcKey::F10);
  ASSERT_TRUE(s.WaitForText(25, "Please choose your modem type/model"));
  s.SendKey(PcKey::Enter);  // 2400 Baud: the list has nothing nearer
  ASSERT_TRUE(s.WaitForText(25, "Choose the correct Mailer!"));
  s.SendKey(PcKey::End);  // Other, no file request flag
  s.SendKey(PcKey::Enter);
  ASSERT_TRUE(s.WaitForText(14, "What Mail Tosser are you using"));
  s.SendKeys("hpt\r");
  ASSERT_TRUE(s.WaitForText(13, "What is your Mailer/Frontend Name and Version"));
  s.SendKeys("\x15" "binkd 1.1\r");  // Ctrl-U first
  ASSERT_TRUE(s.WaitForScreenText("continues mail (CM)"));
  s.SendKeys("Y");
  ASSERT_TRUE(s.WaitForScreenText("Is there a BBS attached to the Mailer"));
  s.SendKeys("N");

  ASSERT_TRUE(s.WaitForText(7, "A file Roe.App has been created in"));
  std::string app = dir.Read("Roe.App");
  EXPECT_NE(app.find("\xF0 Data Phone       : -Unpublished-\r\n"), std::string::npos) << app;
  EXPECT_NE(app.find("\r\n,5,Inet_BBS,Any_City_ST,Jane_Roe,-Unpublished-,2400,CM,MO,IBN,"
                     "INA:bbs.example.org,ITN:60177,U,ENC\r\n"),
            std::string::npos)
      << app;
  EXPECT_EQ(QuitTheRun(s), 0);
}

// A location whose stars could go a thousand ways against a long name is
// searched at once, and the program still hears a terminate signal.
TEST(UpdateE2e, ALocationWithManyStarsIsSearchedAtOnce) {
  TempDir dir(false);
  mkdir((dir / "fido").c_str(), 0755);
  dir.Write("fido/" + std::string(200, 'a'), "");
  RunOptions options;
  options.workDir = dir.path();
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(ChooseTheUpdate(s));
  s.SendKeys("1:482/3\r");
  ASSERT_TRUE(s.WaitForText(13, "Enter Location (dir) and Name of your Nodelist"));
  s.SendKeys("fido/*a*a*a*a*a*a*c\r");
  // The search is over before this shows.
  ASSERT_TRUE(s.WaitForText(14, "Verifying Location of your Nodelist", 2000));
  s.Signal(SIGTERM);
  EXPECT_EQ(s.WaitExit(2000), 128 + SIGTERM);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.AltScreen());
}

}  // namespace
}  // namespace nodapex::e2e
