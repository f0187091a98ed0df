// The questions the terminal is asked at start, before the first screen, and
// what its answers prove: whether it repeats a character ("rep", CSI n b)
// after one sent as a single byte and after one sent as UTF-8, and which
// terminal it is (its secondary device attributes). Many terminals whose
// description has "rep" ignore it (GNU screen) or honour it only after a
// single byte (tmux), and a screen written with it there is unreadable, so
// the painter repeats only what the answers prove. What GNU screen does
// otherwise than the description says is known from its device attributes.
//
//   ProbeRequest asked = MakeProbe(cup(row 2, column 1), rep('A', 3), utf8, mouse);
//   write(asked.bytes)  ->  CSI > c                        the device attributes
//                           CUP "A" CSI 2 b CSI 6 n         the cursor: column 4, or 2 unrepeated
//                           CUP "─" CSI 2 b CSI 6 n         the same after a UTF-8 character
//   ... the answers read as keys are, for at most kProbeBoundMs ...
//   ProbeFindings found = DecideProbe(asked, answers);
//
// Terminals answer in the order they were asked, so the last position
// report ends the wait: a terminal that has no device attributes to give has
// said so by then.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace nodapex {

// The row the probe writes on, counted from 1. Not row 1: a position report
// "CSI 1;2R" is also the key xterm sends for Shift-F3.
constexpr int kProbeRow = 2;
// Each test writes a character and has "rep" make it this many.
constexpr int kProbeRepeated = 3;
// How long the answers are waited for, in milliseconds, from the moment the
// probe is written: a round trip over a slow link, and a start that is slow
// by no more than this on a terminal that never answers.
constexpr int kProbeBoundMs = 300;

// What is asked, and what its answers will be.
struct ProbeRequest {
  std::string bytes;       // empty: nothing to ask
  int positions = 0;       // position reports asked for, the last one ending the wait
  bool testsOneByte = false;  // the first report follows a character of one byte repeated
  bool testsUtf8 = false;     // the second follows a UTF-8 character repeated
};

// The probe for a terminal. `place` puts the cursor on row kProbeRow,
// column 1. `repeatOfA` is the description's "rep" for 'A' and
// kProbeRepeated: "A" followed by the rest, which repeats whatever character
// came before (empty, or of another form, where it cannot be used so: no
// test of it). `utf8`: the locale sends characters as UTF-8, which is tested
// too. `mouse`: the program would turn mouse reporting on, which depends on
// the terminal (see ProbeFindings). Nothing is asked where neither "rep" nor
// the mouse is at stake.
ProbeRequest MakeProbe(const std::string& place, const std::string& repeatOfA, bool utf8, bool mouse);

// A position report: the cursor's row and column, from 1.
struct CursorReport {
  int row = 0, col = 0;
};

// What came back within the bound, in the order it came.
struct ProbeAnswers {
  std::vector<CursorReport> positions;
  std::optional<std::array<int, 3>> attributes;  // type, version, and a third number
};

// What the answers prove. Nothing is proven by no answer, or by one that
// does not fit what was asked.
struct ProbeFindings {
  bool repeatsOneByte = false;  // "rep" after a character sent as one byte
  bool repeatsUtf8 = false;     // "rep" after one sent as UTF-8
  // GNU screen (type 83): while the program has mouse reporting on, screen
  // holds a lone Escape until the next byte comes, so Escape alone would
  // never reach the program. The mouse stays off there.
  bool mouseHoldsEscape = false;
  // GNU screen again: it erases in the default colours (unless its user
  // turned "defbce" on), whatever the description says of erasing in the
  // current background.
  bool erasesInDefaultColours = false;

  friend bool operator==(const ProbeFindings&, const ProbeFindings&) = default;
};

ProbeFindings DecideProbe(const ProbeRequest& asked, const ProbeAnswers& answers);

}  // namespace nodapex
