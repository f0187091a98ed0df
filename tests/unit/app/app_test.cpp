#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/mode_menu.h"
#include "app_fixture.h"
#include "frame/draw_title_frame.h"
#include "frame/key_hook.h"
#include "record/copyright_notice.h"

namespace nodapex {
namespace {

using testing::AppTest;
using testing::ProgramEnded;

TEST_F(AppTest, TitleFrameCellForCell) {
  DrawTitleFrame();
  const Grid& g = screen();
  EXPECT_EQ(g.Row(1), "┌" + std::string() + [] {
    std::string s;
    for (int i = 0; i < 78; ++i) s += "─";
    return s;
  }() + "┐");
  EXPECT_EQ(g.At(1, 1).attr, Attr(15, 1));
  struct Block { int col, fg, bg; };
  for (Block b : {Block{3, 2, 2}, {4, 15, 7}, {5, 12, 4}, {76, 2, 2}, {77, 15, 7}, {78, 12, 4}}) {
    EXPECT_EQ(g.At(b.col, 2).ch, 219) << b.col;
    EXPECT_EQ(g.At(b.col, 2).attr, Attr(b.fg, b.bg)) << b.col;
  }
  Text title = "Nodapex v3.26 Node Number Request & Update Utility";
  int start = 40 - title.length() / 2;
  EXPECT_EQ(g.Row(2, start, start + title.length() - 1), title.str());
  EXPECT_EQ(g.At(start, 2).attr, Attr(14, 1));
  EXPECT_EQ(g.At(start - 1, 2).ch, ' ');
  Text notice = kCopyrightNotice;
  int nStart = 40 - notice.length() / 2;
  EXPECT_EQ(g.Row(3, nStart, nStart + notice.length() - 1), notice.str());
  EXPECT_EQ(g.At(nStart, 3).attr, Attr(14, 1));
}

TEST_F(AppTest, LongestNetworkNameStillFits) {
  settings.networkName = Text(std::string(35, 'N'));
  DrawTitleFrame();
  EXPECT_EQ(screen().At(4, 2).ch, 'N');  // 72 characters from column 4
  EXPECT_EQ(screen().At(4, 2).attr, Attr(14, 1));
  EXPECT_EQ(screen().Row(2, 70, 75), "tility");
  EXPECT_EQ(screen().At(76, 2).ch, 219);
}

TEST_F(AppTest, EscapeThenNevermindGivesBackTheExactScreen) {
  DrawTitleFrame();
  WriteAt(1, 10, 15, 4, "some screen");
  GotoXY(12, 10);
  ShowCursor();
  Grid before = screen();
  term.Add({Wait(100), 'o'});
  KeyCode key = Key::Esc;
  KeyHook(key);
  EXPECT_EQ(key, Key::Esc);  // the hook never changes the key
  EXPECT_EQ(screen(), before);
  EXPECT_FALSE(application.quitDialogOpen);
  EXPECT_FALSE(SlotInUse(1));
  EXPECT_TRUE(term.ScriptDone());
}

TEST_F(AppTest, ConfirmationRecolouresTheScreenAndOffersNevermindFirst) {
  WriteAt(1, 10, 15, 1, "some screen");
  term.Add({Wait(100), Key::Enter});  // topic 2 is highlighted at the start
  KeyCode key = Key::Esc;
  KeyHook(key);
  const Grid& shown = term.Shown();  // as the menu waited for the key
  EXPECT_EQ(shown.Row(10, 1, 11), "some screen");
  EXPECT_EQ(shown.At(1, 10).attr, Attr(4, 7));
  EXPECT_EQ(shown.At(80, 25).attr, Attr(4, 7));
  EXPECT_NE(shown.Dump().find("Quit, Are you Sure ?"), std::string::npos);
  EXPECT_NE(shown.Dump().find("YEP! I'm outta here"), std::string::npos);
  EXPECT_EQ(screen().Row(10, 1, 11), "some screen");
  EXPECT_EQ(screen().At(1, 10).attr, Attr(15, 1));
}

TEST_F(AppTest, EscapeInsideTheConfirmationClosesIt) {
  Grid before = screen();
  term.Add({Wait(100), Key::Esc});
  KeyCode key = Key::Esc;
  KeyHook(key);
  EXPECT_EQ(screen(), before);
  EXPECT_FALSE(application.quitDialogOpen);
  EXPECT_TRUE(term.ScriptDone());
}

TEST_F(AppTest, YepQuitsWithExitCodeZero) {
  HideCursor();
  term.Add({Wait(100), 'Y'});
  KeyCode key = Key::Esc;
  try {
    KeyHook(key);
    FAIL() << "the program did not end";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(term.Restores(), 1);
  EXPECT_TRUE(screen().cursor.visible);
  EXPECT_EQ(screen().Row(10), std::string(80, ' '));
}

TEST_F(AppTest, F10CheckNeedsEveryRequiredField) {
  NodeApplication& a = application;
  auto fill = [&] {
    a.bbsName = "Some BBS";
    a.sysopName = "John Smith";
    a.birthDate = " ";  // blanks count as filled
    a.bbsPhone = "1-214-555-1234";
    a.voicePhone = "1-214-555-4321";
    a.city = "Dallas";
    a.state = "TX";
    a.zipCode = "75201";
  };
  fill();
  a.formComplete = true;
  WriteAt(1, 20, 15, 4, "old message");
  KeyCode key = Key::F10;
  KeyHook(key);
  EXPECT_TRUE(a.formComplete);
  EXPECT_EQ(screen().At(1, 20).ch, 177);  // the row is repainted
  EXPECT_EQ(screen().At(1, 20).attr, Attr(7, 0));
  EXPECT_EQ(term.NowMs(), 0);  // no message, no wait

  Text NodeApplication::*required[] = {
      &NodeApplication::bbsName,  &NodeApplication::sysopName, &NodeApplication::birthDate,
      &NodeApplication::bbsPhone, &NodeApplication::voicePhone, &NodeApplication::city,
      &NodeApplication::state,    &NodeApplication::zipCode};
  for (auto field : required) {
    Fresh();
    fill();
    a.*field = "";
    a.formComplete = true;
    long long t = term.NowMs();
    KeyHook(key);
    EXPECT_FALSE(a.formComplete);
    EXPECT_NE(screen().Row(20).find("You MUST fill in all the required information"),
              std::string::npos);
    EXPECT_EQ(screen().At(40 - 51 / 2, 20).attr, Attr(15, 4));
    EXPECT_EQ(term.NowMs() - t, 1900);
  }
  // Optional fields may stay empty; the check never sets the flag.
  fill();
  a.mailingAddress = "";
  a.referredBy = "";
  a.formComplete = false;
  KeyHook(key);
  EXPECT_FALSE(a.formComplete);
}

TEST_F(AppTest, ModeMenuHotLetters) {
  // Enter takes topic 1, which is highlighted at the start.
  const std::pair<KeyCode, bool> cases[] = {
      {'a', false}, {'A', false}, {'u', true}, {'U', true}, {Key::Enter, false}};
  for (auto [key, update] : cases) {
    Fresh();
    term.Add(key);
    // The update goes on to ask for the address, which this script does not type.
    if (update)
      EXPECT_THROW(ModeMenu(), ScriptExhausted) << char(key);
    else
      ModeMenu();
    EXPECT_EQ(application.isUpdate, update) << char(key);
    EXPECT_EQ(OpenBoxes(), 1);  // the title frame; the menu is gone
    EXPECT_EQ(term.Shown().Row(14).find("Enter Your CURRENT Node Number") != std::string::npos,
              update) << char(key);
  }
}

TEST_F(AppTest, ModeMenuScreen) {
  term.Add('a');
  ModeMenu();
  const Grid& shown = term.Shown();
  EXPECT_EQ(shown.At(1, 5).ch, 177);
  EXPECT_EQ(shown.At(1, 25).attr, Attr(0, 7));
  EXPECT_EQ(shown.At(80, 25).ch, ' ');
  std::string dump = shown.Dump();
  EXPECT_NE(dump.find("Please Make a Selection"), std::string::npos);
  EXPECT_NE(dump.find("Apply for a New Node Number"), std::string::npos);
  EXPECT_NE(dump.find("Update your Current Nodelist Entry"), std::string::npos);
}

TEST_F(AppTest, EscapeAtModeMenuConfirmsThenEndsTheMenu) {
  SetKeyHook(KeyHook);
  term.Add({Key::Esc, Wait(100), 'O'});
  ModeMenu();
  EXPECT_TRUE(application.isUpdate);
  EXPECT_TRUE(term.ScriptDone());
}

}  // namespace
}  // namespace nodapex
