#include "app/mode_menu.h"
#include "screen/screen.h"
#include "screen/viewer.h"

namespace nodapex {

void ShowTextFile(const Text& fileName, const Text& title) {
  TextViewer viewer;
  if (!viewer.Load(fileName)) return;
  viewer.SetColours(30, 31, 27, 31);
  viewer.SetTitle(title);
  viewer.SetWindow(1, 1, 80, 25, kFrameDoubleTop);
  viewer.SetScrollBars(true, false);
  viewer.Run();
}

}  // namespace nodapex
