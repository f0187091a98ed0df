#include "screen/screen.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

#include "scripted_terminal.h"

namespace nodapex {
namespace {

class ScreenTest : public testing::ScreenFixture {
 protected:
  Grid& g = TheScreen();
};

TEST_F(ScreenTest, WriteAtCutsAtColumn80AndCentres) {
  WriteAt(78, 1, 15, 1, "abcdef");
  EXPECT_EQ(g.Row(1, 78, 80), "abc");
  EXPECT_EQ(g.At(78, 1).attr, 0x1F);
  EXPECT_EQ(g.At(1, 2).ch, ' ');  // nothing wrapped onto the next row
  WriteCentred(2, 14, 1, "abcd");  // column 40 - 2
  EXPECT_EQ(g.Row(2, 38, 41), "abcd");
  WriteCentred(3, 7, 0, Replicate(80, '\xB1'));
  EXPECT_EQ(g.At(1, 3).ch, 177);
  EXPECT_EQ(g.At(80, 3).ch, 177);
}

TEST_F(ScreenTest, ColourAreaKeepsCharacters) {
  WriteAt(1, 1, 15, 1, "Hello");
  ColourArea(1, 1, 80, 25, 4, 7);
  EXPECT_EQ(g.Row(1, 1, 5), "Hello");
  EXPECT_EQ(g.At(3, 1).attr, Attr(4, 7));
  EXPECT_EQ(g.At(80, 25).attr, Attr(4, 7));
}

TEST_F(ScreenTest, SingleBoxAndShadowCellForCell) {
  FillArea(1, 1, 80, 25, 7, 0, '\xB1');
  DrawBox(3, 2, 7, 4, 15, 1, kFrameSingle);
  EXPECT_EQ(g.Dump(3, 2, 7, 4), "┌───┐\n│   │\n└───┘\n");
  EXPECT_EQ(g.At(3, 2).attr, 0x1F);
  EXPECT_EQ(g.At(2, 3).ch, 177);  // no shadow for style 1

  DrawBox(10, 10, 15, 13, 14, 1, kFrameShadow);
  // Shadow: column x1-1 from row y1+1 to y2+1, row y2+1 from x1 to x2-2.
  EXPECT_EQ(g.Dump(9, 10, 15, 14), "▒┌────┐\n█│    │\n█│    │\n█└────┘\n█████▒▒\n");
  EXPECT_EQ(g.At(9, 11).attr, Attr(8, 0));
  EXPECT_EQ(g.At(13, 14).attr, Attr(8, 0));
  EXPECT_EQ(g.At(9, 10).attr, Attr(7, 0));
}

TEST_F(ScreenTest, OtherFrameStyles) {
  DrawBox(1, 1, 4, 3, 14, 1, kFrameDoubleTop);
  EXPECT_EQ(g.Dump(1, 1, 4, 3), "╒══╕\n│  │\n╘══╛\n");
  DrawBox(10, 1, 14, 4, 7, 1, kFrameMenu);
  DrawRule(10, 14, 3, 7, 1, kFrameMenu);
  EXPECT_EQ(g.Dump(9, 1, 14, 5), " ▀▀▀▀▀\n█│   │\n█├───┤\n█└───┘\n████  \n");
}

TEST_F(ScreenTest, RemoveBoxGivesBackCellsAndCursor) {
  WriteAt(1, 5, 7, 0, "underneath the box");
  GotoXY(4, 5);
  Grid before = g;
  DrawBox(2, 4, 10, 6, 14, 1, kFrameShadow);
  GotoXY(3, 5);
  HideCursor();
  WriteAt(1, 20, 15, 4, "outside");  // written after the box: stays
  RemoveBox();
  EXPECT_EQ(g.Dump(1, 1, 80, 10), before.Dump(1, 1, 80, 10));
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(g.At(c, r), before.At(c, r)) << c << "," << r;
  EXPECT_EQ(g.cursor, before.cursor);
  EXPECT_EQ(g.Row(20, 1, 7), "outside");
  EXPECT_EQ(OpenBoxes(), 0);
}

TEST_F(ScreenTest, NestedBoxesComeOffInOrder) {
  Grid empty = g;
  DrawBox(1, 1, 10, 5, 15, 1, kFrameSingle);
  Grid one = g;
  DrawBox(5, 3, 20, 8, 15, 4, kFrameShadow);
  RemoveBox();
  EXPECT_EQ(g, one);
  RemoveBox();
  EXPECT_EQ(g, empty);
}

TEST_F(ScreenTest, SaveSlotsHoldScreenAndCursor) {
  WriteAt(1, 1, 14, 1, "saved");
  GotoXY(7, 9);
  SetCursorShape(CursorShape::Block);
  Grid before = g;
  SaveScreen(1);
  EXPECT_TRUE(SlotInUse(1));
  ColourArea(1, 1, 80, 25, 4, 7);
  WriteAt(1, 1, 0, 0, "other");
  HideCursor();
  GotoXY(1, 1);
  RestoreScreen(1);
  EXPECT_EQ(g, before);
  DisposeScreen(1);
  EXPECT_FALSE(SlotInUse(1));
  SaveScreen(10);
  EXPECT_TRUE(SlotInUse(10));
  SaveScreen(11);  // no such slot: ignored
}

KeyCode hooked[8];
int hookedCount = 0;
void RecordingHook(KeyCode& key) { hooked[hookedCount++ % 8] = key; }

TEST_F(ScreenTest, WaitForKeyStepsAndHook) {
  hookedCount = 0;
  SetKeyHook(RecordingHook);
  WaitForKey(2000);  // 19 steps of 100 ms
  EXPECT_EQ(term.NowMs(), 1900);
  term.Add({Wait(300), 'x', 'y'});
  WaitForKey(2000);
  EXPECT_EQ(term.NowMs(), 2200);
  ASSERT_EQ(hookedCount, 1);
  EXPECT_EQ(hooked[0], 'x');
  EXPECT_EQ(ReadKey(), 'y');  // only the one key was dropped
  WaitForKey(100);  // no steps at all
  EXPECT_EQ(term.NowMs(), 2200);
  Delay(1000);  // not shortened by keys
  EXPECT_EQ(term.NowMs(), 3200);
}

TEST_F(ScreenTest, FlushDropsOnlyTypeAhead) {
  term.Add({'a', 'b', Wait(100), 'c'});
  FlushKeys();
  EXPECT_EQ(ReadKey(), 'c');
  EXPECT_THROW(ReadKey(), ScriptExhausted);
}

TEST_F(ScreenTest, ReadingShowsTheGridAndRestoreClears) {
  WriteAt(1, 1, 7, 0, "shown");
  term.Add('q');
  ReadKey();
  EXPECT_EQ(term.Shown().Row(1, 1, 5), "shown");
  RestoreVideoMode();
  EXPECT_EQ(term.Restores(), 1);
  EXPECT_EQ(g.Row(1, 1, 5), "     ");
}

}  // namespace
}  // namespace nodapex
