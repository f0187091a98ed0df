// The text file reader on any file: its buffer size, whether Ctrl-Z ends the
// file and the longest line kept first, then the file. The lines must be
// those of a plain reading of the bytes, whatever the buffer size.

#include <vector>

#include "fuzz_input.h"
#include "platform/input_file.h"

using namespace nodapex;

// CR LF, CR and LF each end a line; a last line without an end counts.
static std::vector<std::string> PlainLines(const std::string& bytes, bool ctrlZEnds,
                                           std::size_t maxLength) {
  std::string file = ctrlZEnds ? bytes.substr(0, bytes.find('\x1a')) : bytes;
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < file.size()) {
    std::size_t end = file.find_first_of("\r\n", i);
    if (end == std::string::npos) end = file.size();
    lines.push_back(file.substr(i, std::min(end - i, maxLength)));
    i = end;
    if (i < file.size() && file[i] == '\r') ++i;
    if (i < file.size() && file[i] == '\n') ++i;
  }
  return lines;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::uint8_t flags = input.Byte();
  static const std::size_t kBuffers[] = {1, 2, 3, 7, 64, 4096, 0, 80};
  std::size_t bufferSize = kBuffers[flags & 7];
  bool ctrlZEnds = (flags & 8) != 0;
  int limit = input.Int();
  std::size_t maxLength = limit < 0 ? 0 : static_cast<std::size_t>(limit);
  std::string bytes = input.Rest();

  std::vector<std::string> expected = PlainLines(bytes, ctrlZEnds, maxLength);
  // A failed open or read ends the run with the fatal report.
  TextFileReader reader;
  reader.Open(fuzz::ScratchFile(bytes), bufferSize, ctrlZEnds);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() <= expected.size() && reader.ReadLine(line, maxLength)) lines.push_back(line);
  reader.Close();
  FUZZ_CHECK(lines == expected);

  // The Text form keeps at most 255 characters of each.
  TextFileReader again;
  again.Open(fuzz::ScratchFile(bytes), bufferSize, ctrlZEnds);
  Text text;
  for (const std::string& want : expected) {
    FUZZ_CHECK(again.ReadLine(text, maxLength));
    FUZZ_CHECK(text.str() == want.substr(0, Text::kMaxLength));
  }
  FUZZ_CHECK(!again.ReadLine(text, maxLength));
  again.Close();
  return 0;
}
