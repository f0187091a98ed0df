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

  bool mono = IsMonochrome();
  int itemFg = s.itemFg >= 0 ? s.itemFg : 7, itemBg = s.itemBg >= 0 ? s.itemBg : (mono ? 0 : 1);
  int highFg = s.highlightFg >= 0 ? s.highlightFg : (mono ? 0 : 15);
  int highBg = s.highlightBg >= 0 ? s.highlightBg : (mono ? 7 : 4);
  int hotFg = s.hotLetterColour >= 0 ? s.hotLetterColour : 15;

  // Each entry keeps a blank either side inside the frame; the left one shows its mark.
  std::vector<Text> shown;
  int longest = 0;
  for (int i = 0; i < count; ++i) {
    shown.push_back(LeftChars(items[i], std::clamp(width, 0, kScreenCols - 4)));
    longest = std::max(longest, shown.back().length());
  }
  int visible = std::clamp(s.rowsShown, 1, count);
  int boxWidth = longest + 4;
  int x1 = std::max(1, (kScreenCols - boxWidth) / 2 + 1), x2 = x1 + boxWidth - 1;
  int y1 = std::max(1, s.topRow), y2 = y1 + visible + 1;
  std::vector<bool> marks(count, false);

  DrawBox(x1, y1, x2, y2, itemFg, itemBg, kFrameSingle);
  HideCursor();
  Grid& g = TheScreen();
  int current = 0, first = 0, result = -1;
  while (result < 0) {
    first = std::clamp(first, std::max(0, current - visible + 1), current);
    // Drawn anew before every read: a key hook may have painted over the list.
    for (int r = 0; r < visible; ++r) {
      int i = first + r, row = y1 + 1 + r;
      bool high = i == current;
      int fg = high ? highFg : itemFg, bg = high ? highBg : itemBg;
      WriteAt(x1 + 1, row, fg, bg, Text(" ") + PadRight(shown[i], longest, ' ') + " ");
      if (marks[i]) g.Put(x1 + 1, row, kMarkChar, Attr(fg, bg));
      int hot = FirstNonBlank(shown[i]);
      if (hot >= 0 && !high) g.Put(x1 + 2 + hot, row, shown[i].at(hot), Attr(hotFg, itemBg));
    }
    std::uint8_t frame = Attr(itemFg, itemBg);
    g.Put(x2, y1 + 1, first > 0 ? kMoreAbove : 179, frame);
    g.Put(x2, y2 - 1, first + visible < count ? kMoreBelow : 179, frame);

    InputEvent ev = ReadInput();
    if (ev.kind == InputEvent::Mouse) {
      const MouseEvent& m = ev.mouse;
      if (m.button == MouseEvent::Left && m.col > x1 && m.col < x2 && m.row > y1 && m.row < y2)
        result = first + (m.row - y1 - 1) + 1;
      if (m.button == MouseEvent::WheelUp || m.button == MouseEvent::WheelDown) {
        int step = m.button == MouseEvent::WheelUp ? -kWheelLines : kWheelLines;
        first = std::clamp(first + step, 0, count - visible);
        current = std::clamp(current, first, first + visible - 1);
      }
      continue;
    }
    if (ev.kind != InputEvent::KeyPress) continue;
    switch (ev.key) {
      case Key::Enter:
        result = current + 1;
        break;
      case Key::Esc:
        if (s.escapeEnds) result = 0;
        break;
      case Key::Up:
        current = std::max(0, current - 1);
        break;
      case Key::Down:
        current = std::min(count - 1, current + 1);
        break;
      case Key::PgUp:
        current = std::max(0, current - visible);
        first = std::max(0, first - visible);
        break;
      case Key::PgDn:
        current = std::min(count - 1, current + visible);
        first = std::min(count - visible, first + visible);
        break;
      case Key::Home:
        current = 0;
        break;
      case Key::End:
        current = count - 1;
        break;
      case Key::Space:
        if (s.spaceMarks) {
          marks[current] = !marks[current];
          current = std::min(count - 1, current + 1);
        }
        break;
      default:
        if (IsCharKey(ev.key)) {
          // The next entry after this one that starts with the letter, round the end.
          std::uint8_t want = UpperChar(static_cast<std::uint8_t>(ev.key));
          for (int step = 1; step <= count; ++step) {
            int i = (current + step) % count;
            int at = FirstNonBlank(shown[i]);
            if (at >= 0 && UpperChar(shown[i].at(at)) == want) {
              current = i;
              break;
            }
          }
        }
        break;
    }
  }
  RemoveBox();
  Marks() = marks;
  return result;
}

}  // namespace nodapex
