// F10 typed again while the required-field message holds its pause (a
// held-down key, a paste) must not nest another check inside it.

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "frame/key_hook.h"

namespace nodapex {
namespace {

class F10DuringItsPauseTest : public testing::AppTest {
 protected:
  void Prepare() override {
    SetKeyHook(KeyHook);
    application.formComplete = true;  // and every field empty: the message comes
  }
};

TEST_F(F10DuringItsPauseTest, FurtherF10OnlyEndsThePause) {
  term.Add({Key::F10, Key::F10, Key::F10, Key::F10, Key::F10});
  KeyCode key = Key::F10;
  KeyHook(key);
  EXPECT_EQ(term.Remaining(), 4u);  // one F10 ended the pause; the rest wait
  EXPECT_EQ(term.NowMs(), 0);
  EXPECT_NE(screen().Row(20).find("You MUST fill in all the required information"), std::string::npos);
}

TEST_F(F10DuringItsPauseTest, EscapeStillBringsTheQuitConfirmation) {
  term.RecordShows(true);
  term.Add({Wait(300), Key::Esc, Wait(100), 'o'});
  KeyCode key = Key::F10;
  KeyHook(key);
  EXPECT_TRUE(term.ScriptDone());
  bool asked = false;
  for (const Grid& g : term.ShownHistory()) asked |= g.Dump().find("Quit, Are you Sure ?") != std::string::npos;
  EXPECT_TRUE(asked);
  EXPECT_FALSE(application.quitDialogOpen);
  EXPECT_EQ(term.NowMs(), 400);  // Nevermind ended the pause too
}

}  // namespace
}  // namespace nodapex
