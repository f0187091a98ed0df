// Pop-up menus.
#pragma once

#include <vector>

#include "text/text.h"

namespace nodapex {

// Selection styles: 4 lets a topic's first capital letter choose it at once.
constexpr int kSelectHotLetter = 4;
constexpr int kSelectArrows = 0;

struct Menu {
  Text heading1, heading2;       // up to 42 characters each, shown whole; empty: none
  std::vector<Text> topics;      // up to 40 characters each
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

// Shows the menu with `topic` highlighted; returns with `topic` the one chosen
// (Enter or a hot letter), or with `escaped` true after Escape (when it
// counts) or the right mouse button. With `remove` the menu is taken off.
void ShowMenu(const Menu& menu, bool remove, int& topic, bool& escaped);

}  // namespace nodapex
