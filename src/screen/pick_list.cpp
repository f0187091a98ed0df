#include "screen/pick_list.h"

#include <algorithm>

#include "screen/screen.h"

namespace nodapex {

namespace {

std::vector<bool>& Marks() {
  static std::vector<bool> marks;
  return marks;
}

constexpr std::uint8_t kMarkChar = 251;   // "√"
constexpr std::uint8_t kMoreAbove = 30;   // "▲"
constexpr std::uint8_t kMoreBelow = 31;   // "▼"
constexpr int kWheelLines = 3;

// Position of the first non-blank character, or -1.
int FirstNonBlank(const Text& t) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i] != ' ') return static_cast<int>(i);
  return -1;
}

struct ListColours {
  int itemFg, itemBg, highFg, highBg, hotFg;
};

// The colours set, the rest from the display's defaults.
ListColours ColoursOf(const ListSettings& s) {
  bool mono = IsMonochrome();
  return {s.itemFg >= 0 ? s.itemFg : 7, s.itemBg >= 0 ? s.itemBg : (mono ? 0 : 1),
          s.highlightFg >= 0 ? s.highlightFg : (mono ? 0 : 15),
          s.highlightBg >= 0 ? s.highlightBg : (mono ? 7 : 4),
          s.hotLetterColour >= 0 ? s.hotLetterColour : 15};
}

// Where the list goes: the entries as shown, the box around them, and how
// many rows of entries it has.
struct ListLayout {
  std::vector<Text> shown;
  int longest = 0;
  int count = 0, visible = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A centred box as wide as the longest entry; each entry keeps a blank either
// side inside the frame, the left one for its mark.
ListLayout LayOut(const std::vector<Text>& items, int width, int count, const ListSettings& s) {
  ListLayout l;
  l.count = count;
  for (int i = 0; i < count; ++i) {
    l.shown.push_back(LeftChars(items[i], std::clamp(width, 0, kScreenCols - 4)));
    l.longest = std::max(l.longest, l.shown.back().length());
  }
  l.visible = std::clamp(s.rowsShown, 1, count);
  int boxWidth = l.longest + 4;
  l.x1 = std::max(1, (kScreenCols - boxWidth) / 2 + 1);
  l.x2 = l.x1 + boxWidth - 1;
  l.y1 = std::max(1, s.topRow);
  l.y2 = l.y1 + l.visible + 1;
  return l;
}

// What the keys change: the highlighted entry, the first one shown, the
// marks, and the result once the list ends (-1 until then).
struct ListState {
  explicit ListState(int count) : marks(count, false) {}
  int current = 0, first = 0, result = -1;
  std::vector<bool> marks;
};

// Scrolls so that the highlighted entry is shown, then draws the rows and
// the frame's scroll marks.
void DrawEntries(const ListLayout& l, const ListColours& c, ListState& st) {
  st.first = std::clamp(st.first, std::max(0, st.current - l.visible + 1), st.current);
  Grid& g = TheScreen();
  for (int r = 0; r < l.visible; ++r) {
    int i = st.first + r, row = l.y1 + 1 + r;
    bool high = i == st.current;
    int fg = high ? c.highFg : c.itemFg, bg = high ? c.highBg : c.itemBg;
    WriteAt(l.x1 + 1, row, fg, bg, Text(" ") + PadRight(l.shown[i], l.longest, ' ') + " ");
    if (st.marks[i]) g.Put(l.x1 + 1, row, kMarkChar, Attr(fg, bg));
    int hot = FirstNonBlank(l.shown[i]);
    if (hot >= 0 && !high) g.Put(l.x1 + 2 + hot, row, l.shown[i].at(hot), Attr(c.hotFg, c.itemBg));
  }
  std::uint8_t frame = Attr(c.itemFg, c.itemBg);
  g.Put(l.x2, l.y1 + 1, st.first > 0 ? kMoreAbove : 179, frame);
  g.Put(l.x2, l.y2 - 1, st.first + l.visible < l.count ? kMoreBelow : 179, frame);
}

// A left click on an entry ends the list with it; the wheel scrolls.
void TakeMouse(const MouseEvent& m, const ListLayout& l, ListState& st) {
  if (m.button == MouseEvent::Left && m.col > l.x1 && m.col < l.x2 && m.row > l.y1 && m.row < l.y2)
    st.result = st.first + (m.row - l.y1 - 1) + 1;
  if (m.button == MouseEvent::WheelUp || m.button == MouseEvent::WheelDown) {
    int step = m.button == MouseEvent::WheelUp ? -kWheelLines : kWheelLines;
    st.first = std::clamp(st.first + step, 0, l.count - l.visible);
    st.current = std::clamp(st.current, st.first, st.first + l.visible - 1);
  }
}

// The next entry after the highlighted one that starts with the letter,
// round the end; the highlighted one when none does.
int NextStartingWith(std::uint8_t letter, const ListLayout& l, int current) {
  std::uint8_t want = UpperChar(letter);
  for (int step = 1; step <= l.count; ++step) {
    int i = (current + step) % l.count;
    int at = FirstNonBlank(l.shown[i]);
    if (at >= 0 && UpperChar(l.shown[i].at(at)) == want) return i;
  }
  return current;
}

// Arrows, page keys, Home, End and letters move; Space marks where it may;
// Enter ends the list, and so does Escape where it may.
void TakeKey(KeyCode key, const ListSettings& s, const ListLayout& l, ListState& st) {
  int last = l.count - 1;
  switch (key) {
    case Key::Enter:
      st.result = st.current + 1;
      break;
    case Key::Esc:
      if (s.escapeEnds) st.result = 0;
      break;
    case Key::Up:
      st.current = std::max(0, st.current - 1);
      break;
    case Key::Down:
      st.current = std::min(last, st.current + 1);
      break;
    case Key::PgUp:
      st.current = std::max(0, st.current - l.visible);
      st.first = std::max(0, st.first - l.visible);
      break;
    case Key::PgDn:
      st.current = std::min(last, st.current + l.visible);
      st.first = std::min(l.count - l.visible, st.first + l.visible);
      break;
    case Key::Home:
      st.current = 0;
      break;
    case Key::End:
      st.current = last;
      break;
    case Key::Space:
      if (s.spaceMarks) {
        st.marks[st.current] = !st.marks[st.current];
        st.current = std::min(last, st.current + 1);
      }
      break;
    default:
      if (IsCharKey(key))
        st.current = NextStartingWith(static_cast<std::uint8_t>(key), l, st.current);
      break;
  }
}

}  // namespace

ListSettings& PickListSettings() {
  static ListSettings settings;
  return settings;
}

bool PickListMarked(int i) {
  const std::vector<bool>& marks = Marks();
  return i >= 1 && i <= static_cast<int>(marks.size()) && marks[i - 1];
}

void ResetPickList() {
  PickListSettings() = ListSettings{};
  Marks().clear();
}

int PickFromList(const std::vector<Text>& items, int width, int count) {
  const ListSettings s = PickListSettings();
  count = std::min(count, static_cast<int>(items.size()));
  Marks().assign(std::max(count, 0), false);
  if (count <= 0) return 0;

  const ListColours colours = ColoursOf(s);
  const ListLayout layout = LayOut(items, width, count, s);
  ListState state(count);
  DrawBox(layout.x1, layout.y1, layout.x2, layout.y2, colours.itemFg, colours.itemBg,
          kFrameSingle);
  HideCursor();
  while (state.result < 0) {
    // Drawn anew before every read: a key hook may have painted over the list.
    DrawEntries(layout, colours, state);
    InputEvent ev = ReadInput();
    if (ev.kind == InputEvent::Mouse) TakeMouse(ev.mouse, layout, state);
    else if (ev.kind == InputEvent::KeyPress) TakeKey(ev.key, s, layout, state);
  }
  RemoveBox();
  Marks() = state.marks;
  return state.result;
}

}  // namespace nodapex
