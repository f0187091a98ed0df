// The full-screen text file viewer.
#pragma once

#include <vector>

#include "text/text.h"

namespace nodapex {

struct MouseEvent;

class TextViewer {
 public:
  // Loads the whole file, each line cut to 255 characters. A file that is
  // valid UTF-8 holding non-ASCII characters is read as UTF-8, else as code
  // page 437. False when the file could not be read whole: the lines read
  // before a read failed are shown, and when none could be read the viewer
  // keeps the lines it had.
  bool Load(const Text& fileName);
  void SetLines(std::vector<Text> lines) { lines_ = std::move(lines); }
  // Colours as attribute bytes (16 x background + foreground).
  void SetColours(int frame, int body, int title, int icons);
  void SetTitle(const Text& title) { title_ = title; }
  void SetWindow(int x1, int y1, int x2, int y2, int frameStyle);
  void SetScrollBars(bool vertical, bool horizontal);
  // Shows the file from its first line until Escape, F10 or the close icon;
  // keys do not pass the key hook.
  void Run();

  const std::vector<Text>& lines() const { return lines_; }

 private:
  void Draw();
  // Acts on a mouse event; true when it closes the viewer.
  bool HandleMouse(const MouseEvent& m);
  int BodyRows() const;
  int BodyCols() const;
  int LastTop() const;   // the top line that shows the end of the file
  int LastLeft() const;  // the first column that shows the end of the longest line
  std::vector<Text> lines_;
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
