// The real program on a pseudo-terminal: what a user sees and the files it writes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "application_steps.h"
#include "temp_dir.h"
#include "vterm_harness.h"

namespace nodapex::e2e {
namespace {

const char* const kTitle = "Nodapex v3.26 Node Number Request & Update Utility";

TEST(NodapexE2e, TitleFrameCellForCell) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_TRUE(WaitForModeMenu(s));
  // Output may arrive in any order of rows: wait for the parts checked.
  s.WaitFor([&] { return s.Row(2).find(kTitle) != std::string::npos && s.Bg(1, 25) == 7 &&
                         s.Fg(78, 2) == 12 && s.CellText(1, 5) == "▒" &&
                         s.Row(3).find("Copyright") != std::string::npos; },
            "the title frame");
  EXPECT_EQ(s.CellText(1, 1), "┌");
  EXPECT_EQ(s.CellText(80, 4), "┘");
  EXPECT_EQ(s.Fg(1, 1), 15);
  EXPECT_EQ(s.Bg(1, 1), 1);
  struct Block { int col, fg, bg; };
  for (Block b : {Block{3, 2, 2}, {4, 15, 7}, {5, 12, 4}, {76, 2, 2}, {77, 15, 7}, {78, 12, 4}}) {
    EXPECT_EQ(s.CellText(b.col, 2), "█") << b.col;
    EXPECT_EQ(s.Fg(b.col, 2), b.fg) << b.col;
    EXPECT_EQ(s.Bg(b.col, 2), b.bg) << b.col;
  }
  int start = 40 - static_cast<int>(std::string(kTitle).size()) / 2;
  EXPECT_EQ(s.CellText(start, 2), "N");
  EXPECT_EQ(s.CellText(start - 1, 2), " ");
  EXPECT_EQ(s.Fg(start, 2), 14);
  EXPECT_EQ(s.Bg(start, 2), 1);
  EXPECT_NE(s.Row(2).find(kTitle), std::string::npos);
  EXPECT_NE(s.Row(3).find("Copyright"), std::string::npos);
  EXPECT_EQ(s.Fg(1, 5), 7);  // the background pattern
  EXPECT_EQ(s.CellText(1, 5), "▒");
  EXPECT_EQ(s.Bg(1, 25), 7);  // the empty prompt bar
}

TEST(NodapexE2e, YepQuitsAndGivesTheTerminalBack) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_TRUE(WaitForModeMenu(s));
  s.SendKey(PcKey::Escape);
  ASSERT_TRUE(s.WaitForScreenText("Quit, Are you Sure ?"));
  ASSERT_TRUE(s.WaitFor(
      [&] { return s.Fg(80, 25) == 4 && s.Fg(1, 5) == 4 && s.Fg(20, 2) == 4 &&
                   s.ScreenContains("Opps, nevermind"); },
      "the whole screen recoloured under the menu"));
  EXPECT_EQ(s.Fg(1, 5), 4);  // the whole screen in red on light grey
  EXPECT_EQ(s.Bg(1, 5), 7);
  EXPECT_EQ(s.Fg(20, 2), 4);
  s.SendKeys("Y");
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.AltScreen());
}

TEST(NodapexE2e, NevermindThenTheSameEscapeEndsTheMenu) {
  RunOptions withIntro;
  withIntro.files = {{"Intro.txt", "Welcome to the net\r\n"}};
  TerminalSession s(NODAPEX_BINARY, withIntro);
  ASSERT_TRUE(WaitForModeMenu(s));
  s.SendKey(PcKey::Escape);
  ASSERT_TRUE(s.WaitForScreenText("Quit, Are you Sure ?"));
  s.SendKeys("o");
  // The menu ends without a choice: an update without the address, no intro.
  ASSERT_TRUE(WaitForForm(s));
  EXPECT_FALSE(s.ScreenContains("Welcome to the net"));
  EXPECT_FALSE(s.ScreenContains("Quit, Are you Sure"));
}

TEST(NodapexE2e, EscapeInsideTheConfirmationClosesIt) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_TRUE(WaitForModeMenu(s));
  s.SendKey(PcKey::Escape);
  ASSERT_TRUE(s.WaitForScreenText("Quit, Are you Sure ?"));
  s.SendKey(PcKey::Escape);
  ASSERT_TRUE(WaitForForm(s));
  EXPECT_TRUE(s.WaitFor([&] { return s.Fg(1, 5) == 7 && s.Bg(1, 5) == 0; }, "colours back"));
  EXPECT_FALSE(s.ScreenContains("Quit, Are you Sure"));
}

// Each row's text, then its colours, to compare before and after.
std::vector<std::string> Snapshot(const TerminalSession& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 25; ++r) {
    std::string colours;
    for (int c = 1; c <= 80; ++c)
      colours += std::to_string(s.Fg(c, r)) + "/" + std::to_string(s.Bg(c, r)) + " ";
    rows.push_back(s.Row(r) + "\n" + colours);
  }
  return rows;
}

TEST(NodapexE2e, NevermindInTheModemListGivesBackTheExactScreen) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_TRUE(FillInTheForm(s));
  s.SendKey(PcKey::Down);
  ASSERT_TRUE(s.WaitFor([&] { return s.Bg(8, 8) == 4; }, "the second entry highlighted"));
  std::vector<std::string> before = Snapshot(s);
  s.SendKey(PcKey::Escape);
  ASSERT_TRUE(s.WaitForScreenText("Quit, Are you Sure ?"));
  s.SendKeys("O");
  // The screen may arrive in pieces: wait for all of it.
  s.WaitFor([&] { return Snapshot(s) == before; }, "the list back as it was");
  std::vector<std::string> after = Snapshot(s);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(after[r], before[r]) << "row " << r + 1;
  s.SendKey(PcKey::Enter);  // the list goes on with the same entry
  ASSERT_TRUE(s.WaitForText(25, "Choose the correct Mailer!"));
}

TEST(NodapexE2e, TerminateSignalRestoresTheTerminal) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_TRUE(WaitForModeMenu(s));
  s.Signal(SIGTERM);
  EXPECT_EQ(s.WaitExit(), 128 + SIGTERM);
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_FALSE(s.AltScreen());
}

TEST(NodapexE2e, IntroShownInANewApplicationOnly) {
  RunOptions withIntro;
  withIntro.files = {{"INTRO.TXT", "Welcome to the net\r\nSecond line\r\n"}};
  {
    TerminalSession s(NODAPEX_BINARY, withIntro);
    ASSERT_TRUE(WaitForModeMenu(s));
    s.SendKeys("A");
    ASSERT_TRUE(s.WaitForText(2, "Welcome to the net"));
    ASSERT_TRUE(s.WaitForText(1, "INTRO.TXT"));
    s.WaitFor([&] { return s.Fg(1, 1) == 14 && s.Fg(2, 2) == 15; }, "the viewer's colours");
    EXPECT_EQ(s.Fg(1, 1), 14);  // frame 30: yellow on blue
    EXPECT_EQ(s.Bg(1, 1), 1);
    EXPECT_EQ(s.Fg(2, 2), 15);  // body 31: white on blue
    s.SendKey(PcKey::Escape);
    ASSERT_TRUE(WaitForForm(s));
    EXPECT_TRUE(s.WaitForText(2, kTitle));  // drawn again
  }
  {
    TerminalSession s(NODAPEX_BINARY, withIntro);
    ASSERT_TRUE(WaitForModeMenu(s));
    s.SendKeys("u");
    // The update asks for the address at once; the update road's end-to-end
    // test sees the form come without the intro.
    ASSERT_TRUE(s.WaitForText(14, "Enter Your CURRENT Node Number"));
    EXPECT_FALSE(s.ScreenContains("Welcome to the net"));
  }
}

TEST(NodapexE2e, PatchedSettingsShowInTheTitle) {
  TempDir dir(false);
  std::string original = ReadFile(NODAPEX_BINARY);
  // The block: its signature, then the network name as delivered.
  const std::string block = std::string("Nodapex Settings") + '\x0d' + "Nodapex v3.26";
  std::size_t at = original.find(block);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(original.find(block, at + 1), std::string::npos);
  std::string patched = original;
  const std::string name = "Metro Net";
  patched[at + 16] = static_cast<char>(name.size());
  patched.replace(at + 17, name.size(), name);
  std::string copy = dir / "nodapex";
  dir.Write("nodapex", patched);
  chmod(copy.c_str(), 0755);

  TerminalSession s(copy);
  ASSERT_TRUE(s.WaitForText(2, "Metro Net Node Number Request & Update Utility"));
  EXPECT_EQ(ReadFile(copy).size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i)
    if (original[i] != patched[i]) {
      ASSERT_TRUE(i >= at && i < at + 16 + 256 * 3 + 1) << i;
    }
}

TEST(NodapexE2e, WholeNewApplication) {
  RunOptions withInfo;
  withInfo.files = {{"info.Txt", "What to do next\r\n"}};
  TerminalSession s(NODAPEX_BINARY, withInfo);
  ASSERT_TRUE(FillInTheForm(s));
  ASSERT_TRUE(AnswerTheQuestions(s));
  ASSERT_TRUE(s.WaitForText(7, "A file Smith.App has been created in"));
  EXPECT_TRUE(s.WaitForText(12, "application for a Node Number."));
  EXPECT_EQ(ReadFile(s.Dir() + "/Smith.App"), ReadFile(TEST_DATA_DIR "/new_application.App"));
  ASSERT_TRUE(s.WaitForScreenText("NO WAY DUDE ! I wanna do it."));
  s.SendKeys("n");  // the netmail offer declined
  // Info.txt comes last, in the viewer, and Escape there ends the run.
  ASSERT_TRUE(s.WaitForText(2, "What to do next"));
  ASSERT_TRUE(s.WaitForText(1, "INFO.TXT"));
  s.SendKey(PcKey::Escape);
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_FALSE(s.AltScreen());
}

TEST(NodapexE2e, FailedWriteIsReportedAfterTheTerminalIsRestored) {
  TerminalSession s(NODAPEX_BINARY);
  ASSERT_EQ(mkdir((s.Dir() + "/Smith.App").c_str(), 0755), 0);
  ASSERT_TRUE(FillInTheForm(s));
  ASSERT_TRUE(AnswerTheQuestions(s));
  EXPECT_EQ(s.WaitExit(), 5);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.ScreenContains("Runtime error 5 at create Smith.App.")) << s.Dump();
}

// Under "ulimit -f" the application outgrows the limit: a write fault, not a
// program killed with its terminal raw and its temporary file left.
TEST(NodapexE2e, AWritePastTheFileSizeLimitIsAWriteFault) {
  RunOptions options;
  options.fileSizeLimit = 512;
  TerminalSession s(NODAPEX_BINARY, options);
  ASSERT_TRUE(FillInTheForm(s));
  ASSERT_TRUE(AnswerTheQuestions(s));
  EXPECT_EQ(s.WaitExit(), 101);
  EXPECT_EQ(s.KilledBy(), 0);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_TRUE(s.ScreenContains("Runtime error 101 at write Smith.App.")) << s.Dump();
  EXPECT_EQ(testing::ListDir(s.Dir()), "");
}

}  // namespace
}  // namespace nodapex::e2e
