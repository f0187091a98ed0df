// What the program asks of a terminal's description: its strings, numbers
// and flags, each read once by its terminfo name into one record.
//
//   LoadTerminalDescription(STDOUT_FILENO);
//   TerminalCaps caps = CapsOfLoadedTerminal();
//   TerminalCaps plain = WithoutPadding(caps);  // the strings as they are sent
#pragma once

#include <string>

namespace nodapex {

// The strings as they stand in the description, '%' parameters unexpanded
// and padding ("$<5>") kept; empty where it has none. Numbers are 0, flags
// false, where it has none.
struct TerminalCaps {
  // Cursor motion.
  std::string cup, hpa, vpa, cuf, cuf1, cub, cub1, cud1, cuu1, cr, home;
  // Scrolling: the region, and a line up ("ind", at its foot) or down ("ri", at its head).
  std::string csr, ind, ri;
  // Writing and erasing: a run of one character, blanks, the screen, the
  // margins off and on again.
  std::string rep, ech, el, clear, rmam, smam;
  // Inserting a blank (one, or n), or insert mode on and off: what comes
  // after the cursor on the row moves right.
  std::string ich1, ich, smir, rmir;
  // Attributes and colours.
  std::string sgr0, sgr, bold, rev, setaf, setab, op;
  // The line-drawing set, and the characters it has ("acsc").
  std::string smacs, rmacs, acsc;
  // The cursor's look.
  std::string civis, cnorm, cvvis;
  // Taking the terminal and giving it back: its alternate screen, its
  // line-drawing set enabled, the keypad's own sequences.
  std::string smcup, rmcup, enacs, smkx, rmkx;
  // The bell, or a flash of the screen in its place.
  std::string bel, flash;
  // The mouse: the sequence that turns its reports on and off ("XM"), and
  // the one that starts a report ("kmous").
  std::string xm, kmous;
  int colours = 0;
  int lines = 0, cols = 0;  // the size the description gives
  bool bce = false;   // erasing fills with the current background
  bool am = false;    // writing the last column wraps...
  bool xenl = false;  // ...only when the next character comes
  bool hc = false;    // a hard-copy terminal
  bool gn = false;    // a generic type ("dumb"): no real terminal
  // Not from the description: the characters the terminal has shown, by
  // its answers at start, that "rep" repeats. Many that name it ignore it
  // (GNU screen), or honour it only after a single byte (tmux).
  bool repeatsOneByte = false;  // after a character sent as one byte
  bool repeatsUtf8 = false;     // after one sent as UTF-8
};

// The capabilities of the description LoadTerminalDescription loaded.
TerminalCaps CapsOfLoadedTerminal();

// The same capabilities with the padding left out of every string: the bytes
// a string without parameters is sent as.
TerminalCaps WithoutPadding(const TerminalCaps& caps);

}  // namespace nodapex
