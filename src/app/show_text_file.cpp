#include "app/show_text_file.h"

#include "screen/viewer.h"

namespace nodapex {

void ShowTextFile(const Text& fileName, const Text& title) {
  // Yellow frame, white text, light cyan title, all on blue.
  const ViewerColours colours{30, 31, 27, 31};
  BrowseTextFile(fileName, title, &colours);
}

}  // namespace nodapex
