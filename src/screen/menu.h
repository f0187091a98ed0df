// Pop-up menus.
#pragma once

#include <vector>

#include "screen/keys.h"
#include "text/text.h"

namespace nodapex {

// Selection styles: 4 lets a topic's first capital letter choose it at once.
constexpr int kSelectHotLetter = 4;
constexpr int kSelectArrows = 0;

// The defaults are the program's menus: hot letters, the menu frame, centred.
struct Menu {
  Text heading1 = {};            // up to 42 characters each, shown whole; empty: none
  Text heading2 = {};
  std::vector<Text> topics = {};  // up to 40 characters each
  int topicsPerRow = 1;
  int selectionStyle = kSelectHotLetter;
  int boxStyle = 5;
  int sideMargin = 5;
  int leftColumn = 0;            // 0 centres
  int topRow = 0;                // 0 centres
  bool escapeCounts = true;
  // Colours; -1 takes the default (colour or monochrome display).
  int topicFg = -1, topicBg = -1;
  int highlightFg = -1, highlightBg = -1;
  int hotFg = -1, hotBg = -1;
};

// Where the highlight goes from topic `current` (from 0) of `count` topics,
// laid out `perRow` to a row (at least 1, at most `count`), for `key`: Left
// and Right go round within the row, Down and Up round within the column,
// Space to the next topic and from the last to the first, Home and End to the
// first and the last. -1 for a key that moves nothing in a menu.
int MoveInMenu(int current, int count, int perRow, KeyCode key);

// Shows the menu with `topic` highlighted; returns with `topic` the one chosen
// (Enter or a hot letter), or with `escaped` true after Escape (when it
// counts) or the right mouse button. With `remove` the menu is taken off.
void ShowMenu(const Menu& menu, bool remove, int& topic, bool& escaped);

// The program's way with a menu: shown with topic `first` highlighted and
// taken off after the choice. Returns the topic chosen, from 1, or 0 when the
// menu ended without a choice (Escape, the right mouse button).
//
//   int topic = ChooseFromMenu({.heading1 = " Quit ? ", .topics = {" Yes ", " No "}}, 2);
int ChooseFromMenu(const Menu& menu, int first);

}  // namespace nodapex
