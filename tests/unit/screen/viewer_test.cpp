#include "screen/viewer.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "screen/screen.h"
#include "scripted_terminal.h"
#include "temp_dir.h"

namespace nodapex {
namespace {

using testing::TempDir;
using testing::WriteFile;

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class ViewerTest : public testing::ScreenFixture {
 protected:
  void Prepare() override {
    FillArea(1, 1, 80, 25, 7, 0, '\xB1');
  }
  // A full-screen viewer over `n` lines "Line 0", "Line 1", ...
  void SetUpLines(int n) {
    std::vector<Text> lines;
    for (int i = 0; i < n; ++i) lines.push_back("Line " + IntToText(i));
    viewer.SetLines(lines);
    viewer.SetTitle(" INTRO.TXT  ");
    viewer.SetWindow(1, 1, 80, 25, kFrameDoubleTop);
    viewer.SetScrollBars(true, false);
  }
  // Runs the viewer until the script is used up; it stays on the screen.
  void ViewUntilDry(const std::vector<ScriptItem>& script) {
    for (const ScriptItem& item : script) term.Add(item);
    EXPECT_THROW(viewer.Run(), ScriptExhausted);
  }
  // The row of the thumb in the vertical scroll bar, 0 when none shows.
  int ThumbRow() const {
    for (int r = 3; r <= 23; ++r)
      if (g.At(80, r).ch == 254) return r;
    return 0;
  }
  Grid& g = TheScreen();
  TextViewer viewer;
};

TEST_F(ViewerTest, LoadsLinesAsCodePage437) {
  TempDir dir;
  struct Case { std::string name, bytes; std::vector<std::string> lines; };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
      {"lf, no last line end", "one\ntwo", {"one", "two"}},
      {"cr alone and empty lines", "a\rb\r\nc\n\n", {"a", "b", "c", ""}},
      {"utf-8", "Gr\xC3\xBC\xC3\x9F" "e\n", {"Gr\x81\xE1" "e"}},
      {"code page 437", "Gr\x81\xE1" "e\n", {"Gr\x81\xE1" "e"}},
      {"utf-8 without a code page 437 form", "5 \xE2\x82\xAC\n", {"5 ?"}},
      {"not utf-8 throughout: all bytes kept", "\xC3\xBC\n\x81\n", {"\xC3\xBC", "\x81"}},
      {"long line cut to 255", std::string(300, 'a') + "\nb\n", {std::string(255, 'a'), "b"}},
      {"long utf-8 line cut to 255 characters", Times(300, "\xC3\xBC"), {std::string(255, '\x81')}},
      // The second line is so long that reading it stops inside a character;
      // that does not make the file any less UTF-8.
      {"utf-8 line cut inside a character", "\xC3\xBC\n" + std::string(1019, 'a') + "\xC3\xBC\n",
       {"\x81", std::string(255, 'a')}},
      // Only a line longer than that is cut inside a character.
      {"a line of 1020 bytes ending inside a character is not utf-8",
       "\xC3\xBC\n" + std::string(1019, 'a') + "\xC3\n", {"\xC3\xBC", std::string(255, 'a')}},
      {"ctrl-z ends the text", "text\nmore\x1A" "after\n", {"text", "more"}},
      {"utf-8 with a byte-order mark", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\n", {"Gr\x81\xE1" "e"}},
      {"a byte-order mark and ascii", "\xEF\xBB\xBFhello\n\xEF\xBB\xBF\n", {"hello", "?"}},
      {"code page 437 that starts as a mark does", "\xEF\xBB\xBF\x81\n", {"\xEF\xBB\xBF\x81"}},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "Intro.txt", c.bytes);
    ASSERT_TRUE(viewer.Load("Intro.txt")) << c.name;
    std::vector<std::string> got;
    for (std::size_t i = 0; i < viewer.LineCount(); ++i) got.emplace_back(viewer.Line(i));
    EXPECT_EQ(got, c.lines) << c.name;
  }
  // Names are matched without regard to case.
  EXPECT_TRUE(viewer.Load("INTRO.TXT"));
}

TEST_F(ViewerTest, UnreadableFileIsNoError) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "Info.txt").c_str(), 0755), 0);
  viewer.SetLines({"kept"});
  EXPECT_FALSE(viewer.Load("Missing.txt"));
  EXPECT_FALSE(viewer.Load("Info.txt"));
  ASSERT_EQ(viewer.LineCount(), 1u);
  EXPECT_EQ(viewer.Line(0), "kept");
  // BrowseTextFile then returns without showing anything or reading a key.
  term.Add('x');
  BrowseTextFile("Info.txt", " INFO.TXT  ");
  EXPECT_EQ(term.Remaining(), 1u);
  EXPECT_EQ(g.At(1, 1).ch, 177);
}

TEST_F(ViewerTest, KeysScrollTheBodyAndTheThumb) {
  SetUpLines(60);  // 23 lines shown; the last top line is 37
  struct Case { std::vector<ScriptItem> keys; int top; int thumb; };
  const std::vector<Case> cases = {
      {{}, 0, 3},
      {{Key::Up}, 0, 3},
      {{Key::Down, Key::Down}, 2, 4},
      {{Key::PgDn}, 23, 15},
      {{Key::PgDn, Key::PgDn}, 37, 23},
      {{Key::End}, 37, 23},
      {{Key::CtrlEnd, Key::Down}, 37, 23},
      {{Key::End, Key::PgUp}, 14, 10},
      {{Key::End, Key::Home}, 0, 3},
      {{Key::PgDn, Key::CtrlHome}, 0, 3},
      {{Click(40, 12, MouseEvent::WheelDown)}, 3, 4},
      {{Click(40, 12, MouseEvent::WheelDown), Click(40, 12, MouseEvent::WheelUp)}, 0, 3},
      {{Click(80, 24)}, 1, 3},                     // the down arrow
      {{Click(80, 24), Click(80, 24), Click(80, 2)}, 1, 3},
      {{Click(80, 10)}, 23, 15},                   // the track below the thumb: a page
      {{Key::End, Click(80, 10)}, 14, 10},         // above it
      {{Click(80, 3)}, 0, 3},                      // the thumb itself
      {{Key::Down, Key::CtrlE, Key::CtrlA, Key::CtrlU, Key::CtrlK, Key::CtrlW}, 1, 3},  // prompts' line keys
  };
  for (const Case& c : cases) {
    Fresh();
    ViewUntilDry(c.keys);
    std::string top = "Line " + std::to_string(c.top);
    EXPECT_EQ(g.Row(2, 1, 1 + static_cast<int>(top.size())), "│" + top) << "top " << c.top;
    std::string bottom = "Line " + std::to_string(c.top + 22);
    EXPECT_EQ(g.Row(24, 2, 1 + static_cast<int>(bottom.size())), bottom);
    EXPECT_EQ(ThumbRow(), c.thumb) << "top " << c.top;
    EXPECT_EQ(g.Row(2, 80, 80), "▲");
    EXPECT_EQ(g.Row(24, 80, 80), "▼");
  }
}

TEST_F(ViewerTest, WindowTitleIconAndColours) {
  SetUpLines(3);
  viewer.SetColours(30, 31, 27, 31);
  GotoXY(10, 10);
  ViewUntilDry({});
  EXPECT_EQ(g.Row(1, 1, 6), "╒═[■]═");
  EXPECT_EQ(g.Row(1, 34, 47), "═ INTRO.TXT  ═");
  EXPECT_EQ(g.Row(25, 1, 3), "╘══");
  EXPECT_EQ(g.Row(25, 80, 80), "╛");
  EXPECT_EQ(g.Row(2, 1, 8), "│Line 0 ");
  EXPECT_EQ(g.Row(5, 1, 8), "│       ");  // after the last line: blank
  EXPECT_EQ(g.Row(4, 80, 80), "▒");
  EXPECT_EQ(g.At(1, 1).attr, 30);
  EXPECT_EQ(g.At(35, 1).attr, 27);
  EXPECT_EQ(g.At(4, 1).attr, 31);
  EXPECT_EQ(g.At(2, 2).attr, 31);
  EXPECT_EQ(g.At(60, 20).attr, 31);
  EXPECT_EQ(g.At(80, 3).ch, 254);  // everything fits: the thumb stays on top
  EXPECT_FALSE(g.cursor.visible);
}

TEST_F(ViewerTest, LongLinesScrollSideways) {
  viewer.SetLines({Text(std::string(70, '.') + "0123456789ABCDEF"), "short"});
  viewer.SetWindow(1, 1, 80, 25, kFrameDoubleTop);
  viewer.SetScrollBars(true, true);
  ViewUntilDry({Key::Left, Key::Right, Key::Right});
  EXPECT_EQ(g.Row(2, 71, 79), "123456789");
  EXPECT_EQ(g.Row(3, 2, 4), "ort");
  EXPECT_EQ(g.Row(25, 1, 3), "╘◄▒");
  EXPECT_EQ(g.Row(25, 79, 80), "►╛");
  // Eight columns go past: the end of the longest line is the last to show.
  Fresh();
  ViewUntilDry({Key::Right, Key::Right, Key::Right, Key::Right, Key::Right, Key::Right, Key::Right,
                Key::Right, Key::Right, Key::Right});
  EXPECT_EQ(g.Row(2, 70, 79), "6789ABCDEF");
  EXPECT_EQ(g.Row(25, 78, 78), "■");
}

int hookCalls = 0;
void CountingHook(KeyCode&) { ++hookCalls; }

TEST_F(ViewerTest, EscapeF10AndTheCloseIconEndItAndTheScreenReturns) {
  SetUpLines(60);
  WriteAt(5, 5, 14, 1, "the caller's screen");
  GotoXY(7, 5);
  Grid before = g;
  SetKeyHook(CountingHook);
  hookCalls = 0;
  for (ScriptItem end : {ScriptItem(Key::Esc), ScriptItem(Key::F10), Click(3, 1), Click(4, 1), Click(5, 1)}) {
    term.Add({Key::PgDn, Click(6, 1), Click(2, 1), Key::Enter, 'q'});
    term.Add(end);
    viewer.Run();
    EXPECT_TRUE(term.ScriptDone());
    EXPECT_EQ(g, before);
  }
  EXPECT_EQ(hookCalls, 0);
  EXPECT_EQ(OpenBoxes(), 0);
  EXPECT_FALSE(SlotInUse(1));
}

TEST_F(ViewerTest, BrowseTextFileShowsTheFileFullScreen) {
  TempDir dir;
  WriteFile(dir / "Info.txt", "first line\r\nsecond\r\n");
  Grid before = g;
  term.Add({Key::Down, Key::Esc});
  BrowseTextFile("Info.txt", " INFO.TXT  ");
  EXPECT_EQ(g, before);
  EXPECT_EQ(term.Shown().Row(1, 1, 5), "╒═[■]");
  EXPECT_EQ(term.Shown().Row(1, 35, 45), " INFO.TXT  ");
  EXPECT_EQ(term.Shown().Row(2, 1, 12), "│first line ");
  EXPECT_EQ(term.Shown().Row(2, 80, 80), "▲");
}

// A file of one line longer than the viewer takes (its first line runs past
// 64 MiB) is still shown, as far as the limit, in the viewer's own colours.
TEST_F(ViewerTest, BrowseTextFileShowsALineCutByTheLimit) {
  TempDir dir;
  WriteFile(dir / "Info.txt", "Welcome, and " + std::string(300, 'x'));
  ASSERT_EQ(truncate((dir / "Info.txt").c_str(), kWholeFileLimit + 1), 0);  // bytes 0 follow
  const ViewerColours colours{0x4E, 0x4F, 0x4E, 0x4F};
  term.Add(Key::Esc);
  BrowseTextFile("Info.txt", " INFO.TXT  ", &colours);
  EXPECT_TRUE(term.ScriptDone());
  EXPECT_EQ(term.Shown().Row(2, 1, 14), "│Welcome, and ");
  EXPECT_EQ(term.Shown().Row(3, 1, 2), "│ ");  // one line
  EXPECT_EQ(term.Shown().At(2, 2).attr, 0x17);
}

}  // namespace
}  // namespace nodapex
