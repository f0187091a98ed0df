#include "screen/menu.h"

#include <algorithm>

#include "screen/screen.h"

namespace nodapex {

namespace {

struct MenuColours {
  int topicFg, topicBg, highFg, highBg, hotFg, hotBg;
};

// The menu's colours: those given, the rest from the display's defaults.
MenuColours ColoursOf(const Menu& m) {
  // The pairs are topic, highlight and hot letter, foreground first. Below, 0 counts as a colour
  // given; only a negative value keeps the default.
  MenuColours c = IsMonochrome() ? MenuColours{7, 0, 0, 7, 15, 0} : MenuColours{7, 1, 15, 4, 15, 1};
  if (m.topicFg >= 0) c.topicFg = m.topicFg;
  if (m.topicBg >= 0) c.topicBg = m.topicBg;
  if (m.highlightFg >= 0) c.highFg = m.highlightFg;
  if (m.highlightBg >= 0) c.highBg = m.highlightBg;
  if (m.hotFg >= 0) c.hotFg = m.hotFg;
  if (m.hotBg >= 0) c.hotBg = m.hotBg;
  return c;
}

// Position in the topic of its hot letter (the first capital), or -1.
int HotIndex(const Text& topic) {
  for (std::size_t i = 0; i < topic.size(); ++i)
    if (topic[i] >= 'A' && topic[i] <= 'Z') return static_cast<int>(i);
  return -1;
}

// Where everything of one menu goes on the screen.
struct Layout {
  std::vector<Text> headings;
  int count = 0, perRow = 1, rows = 0;
  // Each column of topics is as wide as its longest topic, two blanks apart.
  std::vector<int> columnWidth, columnLeft;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int firstTopicRow = 0;

  int TopicCol(int index) const { return columnLeft[index % perRow]; }
  int TopicWidth(int index) const { return columnWidth[index % perRow]; }
  int TopicRow(int index) const { return firstTopicRow + index / perRow; }
  // The topic (from 0) shown at a screen position, or -1.
  int TopicAt(int col, int row) const {
    if (row < firstTopicRow || row >= firstTopicRow + rows) return -1;
    // Starts at the row's first topic and stops at the count, so a blank place in a short last row
    // gives -1, as do the gaps between columns.
    for (int i = (row - firstTopicRow) * perRow; i < count && TopicRow(i) == row; ++i)
      if (col >= TopicCol(i) && col < TopicCol(i) + TopicWidth(i)) return i;
    return -1;
  }
};

Layout LayOut(const Menu& m) {
  Layout l;
  if (!m.heading1.empty()) l.headings.push_back(m.heading1);
  if (!m.heading2.empty()) l.headings.push_back(m.heading2);
  l.count = static_cast<int>(m.topics.size());
  // At least 1 even without topics, since the row and column sums divide by it.
  l.perRow = std::clamp(m.topicsPerRow, 1, std::max(1, l.count));
  // Rounds up: 5 topics, 2 to a row, need 3 rows.
  l.rows = (l.count + l.perRow - 1) / l.perRow;
  l.columnWidth.assign(l.perRow, 0);
  for (int i = 0; i < l.count; ++i)
    l.columnWidth[i % l.perRow] = std::max(l.columnWidth[i % l.perRow], m.topics[i].length());
  int longestHeading = 0;
  for (const Text& h : l.headings) longestHeading = std::max(longestHeading, h.length());
  int margin = std::max(0, m.sideMargin);
  int block = (l.perRow - 1) * 2;
  for (int w : l.columnWidth) block += w;
  // With columns 4 and 6 wide and a margin of 5, the block is 12 and the inside 22, unless a
  // heading plus its two blanks needs more.
  int inner = std::max(longestHeading + 2, block + 2 * margin);
  // Bar, headings, rule, a blank line, the topics, a blank line, the bottom line.
  int height = 1 + static_cast<int>(l.headings.size()) + (l.headings.empty() ? 0 : 1) + 1 + l.rows + 1 + 1;
  int width = inner + 2;
  l.x1 = m.leftColumn > 0 ? m.leftColumn : std::max(2, (kScreenCols - width) / 2 + 1);
  l.y1 = m.topRow > 0 ? m.topRow : std::max(1, (kScreenRows - height) / 2 + 1);
  l.x2 = l.x1 + width - 1;
  l.y2 = l.y1 + height - 1;
  // Must count the same lines above the topics as `height` does: with two headings the topics
  // start 5 rows below y1.
  l.firstTopicRow = l.y1 + 1 + static_cast<int>(l.headings.size()) + (l.headings.empty() ? 0 : 1) + 1;
  int left = l.x1 + 1 + (inner - block) / 2;
  for (int w : l.columnWidth) {
    l.columnLeft.push_back(left);
    left += w + 2;
  }
  return l;
}

void DrawTopic(const Menu& m, const Layout& l, const MenuColours& c, int index, bool highlighted) {
  const Text& t = m.topics[index];
  int col = l.TopicCol(index), row = l.TopicRow(index);
  int fg = highlighted ? c.highFg : c.topicFg, bg = highlighted ? c.highBg : c.topicBg;
  WriteAt(col, row, fg, bg, PadRight(t, l.TopicWidth(index), ' '));
  int hot = m.selectionStyle == kSelectHotLetter ? HotIndex(t) : -1;
  // The highlighted topic keeps one colour throughout, its hot letter included.
  if (hot >= 0 && !highlighted) TheScreen().Put(col + hot, row, t.at(hot), Attr(c.hotFg, c.hotBg));
}

void DrawMenu(const Menu& m, const Layout& l, const MenuColours& c) {
  DrawBox(l.x1, l.y1, l.x2, l.y2, c.topicFg, c.topicBg, m.boxStyle);
  int inner = l.x2 - l.x1 - 1;
  int row = l.y1 + 1;
  for (const Text& h : l.headings) WriteAt(l.x1 + 1 + (inner - h.length()) / 2, row++, c.topicFg, c.topicBg, h);
  if (!l.headings.empty()) DrawRule(l.x1, l.x2, row, c.topicFg, c.topicBg, m.boxStyle);
}

// The topic (from 0) whose hot letter is `key` in either case, or -1.
int TopicForLetter(const Menu& m, KeyCode key) {
  // Extended keys have their code in the high byte and so lie above 127; they match no letter.
  // When topics share a hot letter, the first one wins.
  if (m.selectionStyle != kSelectHotLetter || key > 127) return -1;
  int k = key >= 'a' && key <= 'z' ? key - 32 : key;
  for (std::size_t i = 0; i < m.topics.size(); ++i) {
    int hot = HotIndex(m.topics[i]);
    if (hot >= 0 && m.topics[i][hot] == k) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int MoveInMenu(int current, int count, int perRow, KeyCode key) {
  const int rows = (count + perRow - 1) / perRow;
  const int col = current % perRow, rowStart = current - col;
  const int rowLength = std::min(perRow, count - rowStart);
  switch (key) {
    case Key::Left:
      return rowStart + (col + rowLength - 1) % rowLength;
    case Key::Right:
      return rowStart + (col + 1) % rowLength;
    case Key::Down:
      return current + perRow < count ? current + perRow : col;
    case Key::Up: {
      if (current - perRow >= 0) return current - perRow;
      // Round to the last row that has this column.
      int last = (rows - 1) * perRow + col;
      return last < count ? last : last - perRow;
    }
    case Key::Space:
      return (current + 1) % count;
    case Key::Home:
      return 0;
    case Key::End:
      return count - 1;
    default:
      return -1;
  }
}

void ShowMenu(const Menu& menu, bool remove, int& topic, bool& escaped) {
  escaped = false;
  Layout l = LayOut(menu);
  MenuColours c = ColoursOf(menu);
  if (l.count == 0) {
    topic = 0;
    escaped = true;
    return;
  }
  int current = topic >= 1 && topic <= l.count ? topic - 1 : 0;
  DrawMenu(menu, l, c);
  HideCursor();
  int chosen = -1;
  while (chosen < 0 && !escaped) {
    // Drawn anew before every read: a key hook may have painted over the menu.
    for (int i = 0; i < l.count; ++i) DrawTopic(menu, l, c, i, i == current);
    InputEvent ev = ReadInput();
    if (ev.kind == InputEvent::Mouse) {
      if (ev.mouse.button == MouseEvent::Right) escaped = true;
      if (ev.mouse.button == MouseEvent::Left) chosen = l.TopicAt(ev.mouse.col, ev.mouse.row);
    } else if (ev.kind != InputEvent::KeyPress) {
      continue;
    } else if (ev.key == Key::Enter) {
      chosen = current;
    } else if (ev.key == Key::Esc) {
      escaped = menu.escapeCounts;
    } else if (int moved = MoveInMenu(current, l.count, l.perRow, ev.key); moved >= 0) {
      current = moved;
    } else {
      chosen = TopicForLetter(menu, ev.key);
    }
  }
  if (chosen >= 0) {
    current = chosen;
    for (int i = 0; i < l.count; ++i) DrawTopic(menu, l, c, i, i == current);
  }
  topic = current + 1;
  if (remove) RemoveBox();
}

int ChooseFromMenu(const Menu& menu, int first) {
  int topic = first;
  bool escaped = false;
  ShowMenu(menu, true, topic, escaped);
  // Topics count from 1, which leaves 0 free to mean no choice; a menu without topics gives 0 too.
  return escaped ? 0 : topic;
}

}  // namespace nodapex
