#include "screen/tty/terminal_probe.h"

namespace nodapex {

namespace {

constexpr char kAskAttributes[] = "\x1b[>c";
constexpr char kAskPosition[] = "\x1b[6n";
// GNU screen's type in its device attributes ('S'); tmux answers 84 ('T').
constexpr int kGnuScreen = 83;

// A report after a test: the cursor on the probe's row, moved past the
// character and its repetitions.
bool Repeated(const std::vector<CursorReport>& positions, std::size_t n) {
  return n < positions.size() && positions[n].row == kProbeRow && positions[n].col == 1 + kProbeRepeated;
}

}  // namespace

ProbeRequest MakeProbe(const std::string& place, const std::string& repeatOfA, bool utf8, bool mouse) {
  ProbeRequest asked;
  // The rest behind the 'A' must repeat what came before it, whatever that was.
  bool repeat = repeatOfA.size() > 1 && repeatOfA[0] == 'A' && repeatOfA.find('A', 1) == std::string::npos;
  if (!repeat && !mouse) return asked;
  asked.bytes = kAskAttributes;
  if (!repeat) {
    // Only the end of the answers is marked.
    asked.bytes += place + kAskPosition;
    asked.positions = 1;
    return asked;
  }
  const std::string rest = repeatOfA.substr(1);
  asked.bytes += place + "A" + rest + kAskPosition;
  asked.positions = 1;
  asked.testsOneByte = true;
  if (utf8) {
    asked.bytes += place + "\xE2\x94\x80" + rest + kAskPosition;  // U+2500, the frame's line
    asked.positions = 2;
    asked.testsUtf8 = true;
  }
  return asked;
}

ProbeFindings DecideProbe(const ProbeRequest& asked, const ProbeAnswers& answers) {
  ProbeFindings found;
  found.repeatsOneByte = asked.testsOneByte && Repeated(answers.positions, 0);
  found.repeatsUtf8 = asked.testsUtf8 && Repeated(answers.positions, 1);
  const bool gnuScreen = answers.attributes && (*answers.attributes)[0] == kGnuScreen;
  found.mouseHoldsEscape = gnuScreen;
  found.erasesInDefaultColours = gnuScreen;
  return found;
}

}  // namespace nodapex
