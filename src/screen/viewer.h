// The full-screen text file viewer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_file.h"
#include "text/text.h"

namespace nodapex {

struct MouseEvent;

// How much of a file the viewer takes: more would only exhaust memory.
// Every byte read counts, line ends and what is skipped of a long line too.
struct ViewerLimits {
  std::size_t bytes = kWholeFileLimit;
  std::size_t lines = 1000000;
};

// Fills up to `size` bytes at `into`: how many, 0 at the end, -1 on a failure.
using ViewerBlockReader = std::function<long(char* into, std::size_t size)>;

class TextViewer {
 public:
  // Loads the file, each line cut to 255 characters; CR LF, CR and LF end a
  // line, a Ctrl-Z ends the file. A file that is valid UTF-8 holding non-ASCII
  // characters is read as UTF-8 (a byte-order mark dropped), else as code page
  // 437. False when the file could not be read whole: the lines read before a
  // read failed or a limit was reached are shown, the line that the byte
  // limit cut as far as it struck, and when none could be read the viewer
  // keeps the lines it had. The text is held once, with an index
  // of where each line starts.
  bool Load(const Text& fileName, const ViewerLimits& limits = {});
  // Loads as Load does, from the bytes `read` gives; `sizeHint` is the file's
  // size where known, for room made at once. A stop signal is looked at
  // between blocks.
  bool LoadFrom(const ViewerBlockReader& read, const ViewerLimits& limits = {},
                std::uint64_t sizeHint = 0);
  void SetLines(const std::vector<Text>& lines);
  // Colours as attribute bytes (16 x background + foreground).
  void SetColours(int frame, int body, int title, int icons);
  void SetTitle(const Text& title) { title_ = title; }
  void SetWindow(int x1, int y1, int x2, int y2, int frameStyle);
  void SetScrollBars(bool vertical, bool horizontal);
  // Shows the file from its first line until Escape, F10 or the close icon;
  // keys do not pass the key hook.
  void Run();

  std::size_t LineCount() const { return starts_.size(); }
  // Line `i` (from 0) as code page 437 bytes.
  std::string_view Line(std::size_t i) const;
  // The memory the text and its index take.
  std::size_t BytesHeld() const { return text_.capacity() + starts_.capacity() * sizeof(std::uint32_t); }

 private:
  void Draw();
  // Acts on a mouse event; true when it closes the viewer.
  bool HandleMouse(const MouseEvent& m);
  int Top() const;  // the window's top row, below the rows the terminal lacks
  int BodyRows() const;
  int BodyCols() const;
  int LastTop() const;   // the top line that shows the end of the file
  int LastLeft() const;  // the first column that shows the end of the longest line
  std::string text_;                  // every line, one after the other
  std::vector<std::uint32_t> starts_;  // where each line begins in text_
  Text title_;
  int x1_ = 1, y1_ = 1, x2_ = 80, y2_ = 25, frameStyle_ = 2;
  bool vertical_ = true, horizontal_ = false;
  int frameAttr_ = 0x1F, bodyAttr_ = 0x17, titleAttr_ = 0x1E, iconAttr_ = 0x1F;
  int top_ = 0, left_ = 0;
  int longest_ = 0;  // the longest line's length, while Run shows the text
};

// The viewer's colours as attribute bytes (16 x background + foreground).
struct ViewerColours {
  int frame, body, title, icons;
};

// Shows a text file full-screen (frame style 4, vertical scroll bar) in the
// given colours, or the viewer's own when none are given or the file could
// not be read whole; returns at once when nothing of it could be read.
void BrowseTextFile(const Text& fileName, const Text& title,
                    const ViewerColours* colours = nullptr);

}  // namespace nodapex
