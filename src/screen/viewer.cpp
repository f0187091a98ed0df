#include "screen/viewer.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "screen/screen.h"
#include "text/cp437.h"

namespace nodapex {

namespace {

constexpr std::uint8_t kUpArrow = 30;      // "▲"
constexpr std::uint8_t kDownArrow = 31;    // "▼"
constexpr std::uint8_t kLeftArrow = 17;    // "◄"
constexpr std::uint8_t kRightArrow = 16;   // "►"
constexpr std::uint8_t kTrack = 177;       // "▒"
constexpr std::uint8_t kThumb = 254;       // "■"
constexpr int kWheelLines = 3;
// A line of 255 characters takes at most four bytes each in UTF-8.
constexpr std::size_t kRawLineLimit = 4 * Text::kMaxLength;

// Drops an incomplete UTF-8 sequence that the line limit cut off at the end.
void DropCutSequence(std::string& line) {
  std::size_t i = line.size(), continuation = 0;
  while (i > 0 && continuation < 3 && (static_cast<unsigned char>(line[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++continuation;
  }
  if (i == 0) return;
  unsigned char lead = static_cast<unsigned char>(line[i - 1]);
  std::size_t needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (lead >= 0xC0 && continuation < needed) line.resize(i - 1);
}

// Where a thumb sits on a track of `length` cells for `pos` of `last`.
int ThumbAt(int pos, int last, int length) {
  if (last <= 0 || length <= 1) return 0;
  return static_cast<int>(static_cast<long long>(pos) * (length - 1) / last);
}

}  // namespace

bool TextViewer::Load(const Text& fileName) {
  TextFileReader reader;
  // A DOS text file may end with Ctrl-Z; what follows it is not text.
  if (!reader.TryOpen(fileName, 4096, true)) return false;
  std::vector<std::string> raw;
  std::string line, whole;
  while (reader.ReadLine(line, kRawLineLimit)) {
    if (line.size() == kRawLineLimit) DropCutSequence(line);
    whole += line;
    whole += '\n';
    raw.push_back(std::move(line));
  }
  bool readToEnd = !reader.Failed();
  if (!readToEnd && raw.empty()) return false;  // nothing read: the lines stay
  if (readToEnd) reader.Close();
  bool utf8 = IsNonAsciiUtf8(whole);
  lines_.clear();
  for (const std::string& r : raw) {
    if (utf8) {
      std::string converted;
      Utf8ToCp437(r, converted, '?');
      lines_.push_back(Text(converted));
    } else {
      lines_.push_back(Text(r));
    }
  }
  top_ = left_ = 0;
  return readToEnd;
}

void TextViewer::SetColours(int frame, int body, int title, int icons) {
  frameAttr_ = frame & 0xFF;
  bodyAttr_ = body & 0xFF;
  titleAttr_ = title & 0xFF;
  iconAttr_ = icons & 0xFF;
}

void TextViewer::SetWindow(int x1, int y1, int x2, int y2, int frameStyle) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  frameStyle_ = frameStyle;
}

void TextViewer::SetScrollBars(bool vertical, bool horizontal) {
  vertical_ = vertical;
  horizontal_ = horizontal;
}

int TextViewer::BodyRows() const { return std::max(1, y2_ - y1_ - 1); }
int TextViewer::BodyCols() const { return std::max(1, x2_ - x1_ - 1); }
int TextViewer::LastTop() const { return std::max(0, static_cast<int>(lines_.size()) - BodyRows()); }

int TextViewer::LastLeft() const { return std::max(0, longest_ - BodyCols()); }

void TextViewer::Draw() {
  Grid& g = TheScreen();
  std::uint8_t frame = static_cast<std::uint8_t>(frameAttr_);
  std::uint8_t body = static_cast<std::uint8_t>(bodyAttr_);
  std::uint8_t icon = static_cast<std::uint8_t>(iconAttr_);
  DrawFrame(x1_, y1_, x2_, y2_, frame & 15, frame >> 4, frameStyle_);

  // The title sits centred in the top line, clear of the close icon.
  int room = x2_ - x1_ - 11;
  Text title = LeftChars(title_, std::max(0, room));
  int titleCol = x1_ + (x2_ - x1_ + 1 - title.length()) / 2;
  WriteAt(titleCol, y1_, titleAttr_ & 15, (titleAttr_ >> 4) & 15, title);
  g.Put(x1_ + 2, y1_, '[', icon);
  g.Put(x1_ + 3, y1_, kThumb, icon);
  g.Put(x1_ + 4, y1_, ']', icon);

  for (int r = 0; r < BodyRows(); ++r) {
    int index = top_ + r;
    const Text* line = index < static_cast<int>(lines_.size()) ? &lines_[index] : nullptr;
    for (int c = 0; c < BodyCols(); ++c) {
      int at = left_ + c;
      std::uint8_t ch = line && at < line->length() ? line->at(at) : ' ';
      g.Put(x1_ + 1 + c, y1_ + 1 + r, ch, body);
    }
  }

  if (vertical_ && BodyRows() >= 2) {
    int track = BodyRows() - 2;
    g.Put(x2_, y1_ + 1, kUpArrow, icon);
    g.Put(x2_, y2_ - 1, kDownArrow, icon);
    for (int r = 0; r < track; ++r) g.Put(x2_, y1_ + 2 + r, kTrack, frame);
    if (track > 0) g.Put(x2_, y1_ + 2 + ThumbAt(top_, LastTop(), track), kThumb, icon);
  }
  if (horizontal_ && BodyCols() >= 2) {
    int track = BodyCols() - 2;
    g.Put(x1_ + 1, y2_, kLeftArrow, icon);
    g.Put(x2_ - 1, y2_, kRightArrow, icon);
    for (int c = 0; c < track; ++c) g.Put(x1_ + 2 + c, y2_, kTrack, frame);
    if (track > 0) g.Put(x1_ + 2 + ThumbAt(left_, LastLeft(), track), y2_, kThumb, icon);
  }
}

bool TextViewer::HandleMouse(const MouseEvent& m) {
  if (m.button == MouseEvent::WheelUp) top_ -= kWheelLines;
  if (m.button == MouseEvent::WheelDown) top_ += kWheelLines;
  if (m.button != MouseEvent::Left) return false;
  if (m.row == y1_ && m.col >= x1_ + 2 && m.col <= x1_ + 4) return true;
  int rows = BodyRows(), cols = BodyCols();
  if (vertical_ && m.col == x2_ && m.row > y1_ && m.row < y2_ && rows >= 2) {
    int thumb = y1_ + 2 + ThumbAt(top_, LastTop(), rows - 2);
    if (m.row == y1_ + 1) --top_;
    else if (m.row == y2_ - 1) ++top_;
    else if (m.row < thumb) top_ -= rows;
    else if (m.row > thumb) top_ += rows;
  }
  if (horizontal_ && m.row == y2_ && m.col > x1_ && m.col < x2_ && cols >= 2) {
    int thumb = x1_ + 2 + ThumbAt(left_, LastLeft(), cols - 2);
    if (m.col == x1_ + 1) --left_;
    else if (m.col == x2_ - 1) ++left_;
    else if (m.col < thumb) left_ -= cols;
    else if (m.col > thumb) left_ += cols;
  }
  return false;
}

void TextViewer::Run() {
  Grid& g = TheScreen();
  const Grid saved = g;
  HideCursor();
  top_ = left_ = 0;
  // Measured once: every key asks how far the text can scroll sideways.
  longest_ = 0;
  for (const Text& l : lines_) longest_ = std::max(longest_, l.length());
  bool done = false;
  while (!done) {
    Draw();
    InputEvent ev = ReadInputRaw();
    if (ev.kind == InputEvent::Mouse) {
      done = HandleMouse(ev.mouse);
    } else if (ev.kind == InputEvent::KeyPress) {
      switch (ev.key) {
        case Key::Esc:
        case Key::F10:
          done = true;
          break;
        case Key::Up:
          --top_;
          break;
        case Key::Down:
          ++top_;
          break;
        case Key::PgUp:
          top_ -= BodyRows();
          break;
        case Key::PgDn:
          top_ += BodyRows();
          break;
        case Key::Home:
        case Key::CtrlHome:
          top_ = 0;
          break;
        case Key::End:
        case Key::CtrlEnd:
          top_ = LastTop();
          break;
        case Key::Left:
          --left_;
          break;
        case Key::Right:
          ++left_;
          break;
        default:
          break;
      }
    }
    top_ = std::clamp(top_, 0, LastTop());
    left_ = std::clamp(left_, 0, LastLeft());
  }
  g = saved;
}

void BrowseTextFile(const Text& fileName, const Text& title, const ViewerColours* colours) {
  TextViewer viewer;
  bool whole = viewer.Load(fileName);
  // What a failed read left is still shown, in the viewer's own colours.
  if (!whole && viewer.lines().empty()) return;
  if (whole && colours) viewer.SetColours(colours->frame, colours->body, colours->title, colours->icons);
  viewer.SetTitle(title);
  viewer.SetWindow(1, 1, 80, 25, kFrameDoubleTop);
  viewer.SetScrollBars(true, false);
  viewer.Run();
}

}  // namespace nodapex
