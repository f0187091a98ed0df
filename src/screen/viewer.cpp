#include "screen/viewer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/input_file.h"
#include "platform/signals.h"
#include "screen/screen.h"
#include "text/cp437.h"
#include "text/lines.h"

namespace nodapex {

namespace {

constexpr std::uint8_t kUpArrow = 30;      // "▲"
constexpr std::uint8_t kDownArrow = 31;    // "▼"
constexpr std::uint8_t kLeftArrow = 17;    // "◄"
constexpr std::uint8_t kRightArrow = 16;   // "►"
constexpr std::uint8_t kTrack = 177;       // "▒"
constexpr std::uint8_t kThumb = 254;       // "■"
constexpr int kWheelLines = 3;
// How much of a file is read at a time.
constexpr std::size_t kReadBlock = 64 * 1024;

// How many bytes at the end of a line that a limit cut off are an
// incomplete UTF-8 sequence.
std::size_t CutSequenceLength(std::string_view line) {
  std::size_t i = line.size(), continuation = 0;
  while (i > 0 && continuation < 3 && (static_cast<unsigned char>(line[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++continuation;
  }
  if (i == 0) return 0;
  unsigned char lead = static_cast<unsigned char>(line[i - 1]);
  std::size_t needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  return lead >= 0xC0 && continuation < needed ? continuation + 1 : 0;
}

// Where a thumb sits on a track of `length` cells for `pos` of `last`.
int ThumbAt(int pos, int last, int length) {
  if (last <= 0 || length <= 1) return 0;
  return static_cast<int>(static_cast<long long>(pos) * (length - 1) / last);
}

}  // namespace

bool TextViewer::Load(const Text& fileName, const ViewerLimits& limits) {
  InputFile file;
  if (!file.TryOpen(ResolveName(fileName), fileName)) return false;
  bool whole = LoadFrom([&file](char* into, std::size_t n) { return file.Read(into, n); }, limits,
                        file.Size());
  // A load cut short is shown as a failed read already; only a whole one
  // still answers for its close.
  if (whole) file.Close();
  return whole;
}

namespace {

// The lines of a file as they come in blocks, raw: each keeps its first
// kRawLineLimit bytes, without its line end.
class LineGatherer {
 public:
  LineGatherer(const ViewerLimits& limits, std::string& text, std::vector<std::uint32_t>& starts)
      : limits_(limits), text_(text), starts_(starts) {}

  // Takes the bytes of one block; false once the file ends here (a Ctrl-Z) or
  // a limit is reached.
  bool Take(const char* p, std::size_t n) {
    // Every byte read counts against the limit, line ends and what is
    // skipped of a long line too.
    const std::size_t room = limits_.bytes - taken_;
    std::string_view block(p, std::min(n, room));
    taken_ += block.size();
    std::string_view piece;
    LineSplitter::Found found;
    while ((found = splitter_.Next(block, piece)) != LineSplitter::kNothing) {
      if (atLineStart_) {
        if (starts_.size() >= limits_.lines) {
          cut_ = true;
          return false;
        }
        atLineStart_ = false;
        line_.clear();
        lineCut_ = false;
      }
      Append(piece);
      if (found == LineSplitter::kLineEnd) EndLine();
    }
    if (splitter_.Ended()) return false;
    if (n <= room) return true;
    // The first byte past the limit: only a Ctrl-Z there ends the file whole.
    if (p[room] != kCtrlZ) {
      cut_ = true;
      // The line in progress ends where the limit struck.
      if (!atLineStart_) EndLine(true);
    }
    return false;
  }
  // The file ended: its last line need not have a line end. A line that the
  // limit cut is ended already.
  void Finish() {
    if (!atLineStart_ && !cut_) EndLine();
  }
  bool Cut() const { return cut_; }
  bool Utf8() const { return utf8_.Utf8(); }
  // How many bytes at the end of the last line are part of a character that
  // the limit cut off: no character of a UTF-8 file, but code page 437 ones.
  std::size_t LastLineCutSequence() const { return lastCutSequence_; }

 private:
  void Append(std::string_view piece) {
    std::size_t kept = std::min(piece.size(), kRawLineLimit - line_.size());
    line_.append(piece.substr(0, kept));
    if (kept < piece.size()) lineCut_ = true;  // skipped, but counted against the limit
  }
  // Ends the line, `byLimit` where the byte limit struck. A line kept short
  // of its end loses a character cut there, which lies past what is shown.
  void EndLine(bool byLimit = false) {
    std::size_t cutSequence = lineCut_ || byLimit ? CutSequenceLength(line_) : 0;
    if (lineCut_) {
      line_.resize(line_.size() - cutSequence);
      cutSequence = 0;
    }
    utf8_.Judge(std::string_view(line_).substr(0, line_.size() - cutSequence));
    lastCutSequence_ = cutSequence;
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    text_ += line_;
    atLineStart_ = true;
  }

  const ViewerLimits& limits_;
  std::string& text_;
  std::vector<std::uint32_t>& starts_;
  LineSplitter splitter_{true};
  std::string line_;
  std::uint64_t taken_ = 0;  // bytes read of the file
  bool atLineStart_ = true, lineCut_ = false, cut_ = false;
  std::size_t lastCutSequence_ = 0;
  Utf8Decision utf8_;
};

}  // namespace

bool TextViewer::LoadFrom(const ViewerBlockReader& read, const ViewerLimits& limits,
                          std::uint64_t sizeHint) {
  std::string text;
  std::vector<std::uint32_t> starts;
  // Room for the whole file at once, within the limit, rather than growing
  // by doubling past it.
  text.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(sizeHint, limits.bytes)));
  LineGatherer lines(limits, text, starts);
  std::vector<char> block(kReadBlock);
  bool failed = false;
  while (true) {
    CheckForSignal();
    long n = read(block.data(), block.size());
    if (n < 0) failed = true;
    if (n <= 0 || !lines.Take(block.data(), static_cast<std::size_t>(n))) break;
  }
  if (!failed) lines.Finish();
  if (failed && starts.empty()) return false;  // nothing read: the lines stay
  // Each line as code page 437 and cut to 255 characters, in place: no line
  // grows, so what is written never overtakes what is still to be read.
  bool utf8 = lines.Utf8();
  std::string converted;
  std::size_t to = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    std::size_t from = starts[i];
    std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    std::string_view raw(text.data() + from, end - from);
    if (utf8) {
      if (i + 1 == starts.size()) raw.remove_suffix(lines.LastLineCutSequence());
      // The byte-order mark some editors write first is no character.
      if (i == 0 && raw.starts_with(kUtf8ByteOrderMark))
        raw.remove_prefix(kUtf8ByteOrderMark.size());
      Utf8ToCp437(raw, converted, '?');
      raw = converted;
    }
    std::size_t n = std::min(raw.size(), Text::kMaxLength);
    std::memmove(text.data() + to, raw.data(), n);
    starts[i] = static_cast<std::uint32_t>(to);
    to += n;
  }
  text.resize(to);
  // Long lines cut short leave much of the room unused.
  if (text.capacity() > 2 * text.size() + 4096) text.shrink_to_fit();
  text_.swap(text);
  starts_.swap(starts);
  top_ = left_ = 0;
  return !failed && !lines.Cut();
}

void TextViewer::SetLines(const std::vector<Text>& lines) {
  text_.clear();
  starts_.clear();
  for (const Text& l : lines) {
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    text_ += l.str();
  }
}

std::string_view TextViewer::Line(std::size_t i) const {
  std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
  return std::string_view(text_.data() + starts_[i], end - starts_[i]);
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

int TextViewer::Top() const { return std::max(y1_, FirstShownRow()); }
int TextViewer::BodyRows() const { return std::max(1, y2_ - Top() - 1); }
int TextViewer::BodyCols() const { return std::max(1, x2_ - x1_ - 1); }
int TextViewer::LastTop() const { return std::max(0, static_cast<int>(starts_.size()) - BodyRows()); }

int TextViewer::LastLeft() const { return std::max(0, longest_ - BodyCols()); }

void TextViewer::Draw() {
  Grid& g = TheScreen();
  std::uint8_t frame = static_cast<std::uint8_t>(frameAttr_);
  std::uint8_t body = static_cast<std::uint8_t>(bodyAttr_);
  std::uint8_t icon = static_cast<std::uint8_t>(iconAttr_);
  const int y1 = Top();  // the window as shown
  DrawFrame(x1_, y1, x2_, y2_, frame & 15, frame >> 4, frameStyle_);

  // The title sits centred in the top line, clear of the close icon.
  int room = x2_ - x1_ - 11;
  Text title = LeftChars(title_, std::max(0, room));
  int titleCol = x1_ + (x2_ - x1_ + 1 - title.length()) / 2;
  WriteAt(titleCol, y1, titleAttr_ & 15, (titleAttr_ >> 4) & 15, title);
  g.Put(x1_ + 2, y1, '[', icon);
  g.Put(x1_ + 3, y1, kThumb, icon);
  g.Put(x1_ + 4, y1, ']', icon);

  for (int r = 0; r < BodyRows(); ++r) {
    std::size_t index = static_cast<std::size_t>(top_ + r);
    std::string_view line = index < starts_.size() ? Line(index) : std::string_view();
    for (int c = 0; c < BodyCols(); ++c) {
      std::size_t at = static_cast<std::size_t>(left_ + c);
      std::uint8_t ch = at < line.size() ? static_cast<std::uint8_t>(line[at]) : ' ';
      g.Put(x1_ + 1 + c, y1 + 1 + r, ch, body);
    }
  }

  if (vertical_ && BodyRows() >= 2) {
    int track = BodyRows() - 2;
    g.Put(x2_, y1 + 1, kUpArrow, icon);
    g.Put(x2_, y2_ - 1, kDownArrow, icon);
    for (int r = 0; r < track; ++r) g.Put(x2_, y1 + 2 + r, kTrack, frame);
    if (track > 0) g.Put(x2_, y1 + 2 + ThumbAt(top_, LastTop(), track), kThumb, icon);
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
  const int y1 = Top();  // the window as shown
  if (m.button == MouseEvent::WheelUp) top_ -= kWheelLines;
  if (m.button == MouseEvent::WheelDown) top_ += kWheelLines;
  if (m.button != MouseEvent::Left) return false;
  if (m.row == y1 && m.col >= x1_ + 2 && m.col <= x1_ + 4) return true;
  int rows = BodyRows(), cols = BodyCols();
  if (vertical_ && m.col == x2_ && m.row > y1 && m.row < y2_ && rows >= 2) {
    int thumb = y1 + 2 + ThumbAt(top_, LastTop(), rows - 2);
    if (m.row == y1 + 1) --top_;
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
  for (std::size_t i = 0; i < starts_.size(); ++i)
    longest_ = std::max(longest_, static_cast<int>(Line(i).size()));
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
  if (!whole && viewer.LineCount() == 0) return;
  if (whole && colours) viewer.SetColours(colours->frame, colours->body, colours->title, colours->icons);
  viewer.SetTitle(title);
  viewer.SetWindow(1, 1, 80, 25, kFrameDoubleTop);
  viewer.SetScrollBars(true, false);
  viewer.Run();
}

}  // namespace nodapex
