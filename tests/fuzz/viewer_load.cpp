// The viewer's loader on any file: code page 437 or UTF-8, lines of any
// length, Ctrl-Z anywhere.

#include "fuzz_input.h"
#include "screen/viewer.h"

using namespace nodapex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text = bytes.substr(0, bytes.find('\x1a'));  // what comes after Ctrl-Z is not text
  std::size_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++ends;
  bool openLastLine = !text.empty() && text.back() != '\n' && text.back() != '\r';

  TextViewer viewer;
  FUZZ_CHECK(viewer.Load(fuzz::ScratchFile(bytes)));
  FUZZ_CHECK(viewer.LineCount() == ends + (openLastLine ? 1 : 0));
  for (std::size_t i = 0; i < viewer.LineCount(); ++i)
    FUZZ_CHECK(viewer.Line(i).size() <= Text::kMaxLength);
  return 0;
}
