// The line rule on any text: a block size, whether Ctrl-Z ends the text and
// the longest line kept first, then the text. The lines the splitter gives,
// fed in blocks of that size, and those the text file reader reads from the
// file, must be those of a plain reading of the bytes.

#include <vector>

#include "fuzz_input.h"
#include "platform/dos.h"
#include "platform/input_file.h"
#include "text/lines.h"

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

// The lines of `bytes` as the splitter gives them from blocks of `blockSize`
// bytes (0: the whole text at once), each kept to `maxLength`.
static std::vector<std::string> SplitLines(const std::string& bytes, std::size_t blockSize,
                                           bool ctrlZEnds, std::size_t maxLength) {
  LineSplitter splitter(ctrlZEnds);
  std::vector<std::string> lines;
  std::string line;
  bool inLine = false;
  std::size_t step = blockSize == 0 ? bytes.size() : blockSize;
  for (std::size_t at = 0; at < bytes.size() && !splitter.Ended(); at += step) {
    std::string_view block = std::string_view(bytes).substr(at, step), piece;
    for (LineSplitter::Found found; (found = splitter.Next(block, piece)) != LineSplitter::kNothing;) {
      inLine = true;
      line.append(piece.substr(0, maxLength - std::min(maxLength, line.size())));
      if (found == LineSplitter::kLineEnd) {
        lines.push_back(line);
        line.clear();
        inLine = false;
      }
    }
    FUZZ_CHECK(block.empty());
  }
  if (inLine) lines.push_back(line);
  return lines;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::uint8_t flags = input.Byte();
  static const std::size_t kBlocks[] = {1, 2, 3, 7, 64, 4096, 0, 80};
  std::size_t blockSize = kBlocks[flags & 7];
  bool ctrlZEnds = (flags & 8) != 0;
  int limit = input.Int();
  std::size_t maxLength = limit < 0 ? 0 : static_cast<std::size_t>(limit);
  std::string bytes = input.Rest();

  FUZZ_CHECK(SplitLines(bytes, blockSize, ctrlZEnds, maxLength) ==
             PlainLines(bytes, ctrlZEnds, maxLength));

  // The reader reads Temp.QA so: a Ctrl-Z is a character. A failed open or
  // read ends the run with the fatal report.
  std::vector<std::string> expected = PlainLines(bytes, false, maxLength);
  const NativePath file(fuzz::ScratchFile(bytes));
  TextFileReader reader;
  reader.Open(file, TextFromNative(file.str()));
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() <= expected.size() && reader.ReadLine(line, maxLength)) lines.push_back(line);
  reader.Close();
  FUZZ_CHECK(lines == expected);

  // The Text form keeps at most 255 characters of each.
  TextFileReader again;
  again.Open(file, TextFromNative(file.str()));
  Text text;
  for (const std::string& want : expected) {
    FUZZ_CHECK(again.ReadLine(text, maxLength));
    FUZZ_CHECK(text.str() == want.substr(0, Text::kMaxLength));
  }
  FUZZ_CHECK(!again.ReadLine(text, maxLength));
  again.Close();
  return 0;
}
