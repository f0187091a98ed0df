// The capabilities of three kinds of terminal, after the terminfo
// descriptions of xterm-256color, linux and vt100, written out here so that
// a test shows the bytes it expects; the xterm one has shown that it repeats
// every character.
#pragma once

#include "screen/tty/term_caps.h"

namespace nodapex::testing {

inline TerminalCaps Xterm256() {
  TerminalCaps c;
  c.cup = "\x1b[%i%p1%d;%p2%dH";
  c.hpa = "\x1b[%i%p1%dG";
  c.vpa = "\x1b[%i%p1%dd";
  c.cuf = "\x1b[%p1%dC";
  c.cuf1 = "\x1b[C";
  c.cub = "\x1b[%p1%dD";
  c.cub1 = "\b";
  c.cud1 = "\n";
  c.cuu1 = "\x1b[A";
  c.cr = "\r";
  c.home = "\x1b[H";
  c.csr = "\x1b[%i%p1%d;%p2%dr";
  c.rep = "%p1%c\x1b[%p2%{1}%-%db";
  c.ech = "\x1b[%p1%dX";
  c.el = "\x1b[K";
  c.clear = "\x1b[H\x1b[2J";
  c.rmam = "\x1b[?7l";
  c.smam = "\x1b[?7h";
  c.ich = "\x1b[%p1%d@";
  c.smir = "\x1b[4h";
  c.rmir = "\x1b[4l";
  c.sgr0 = "\x1b(B\x1b[m";
  c.sgr = "%?%p9%t\x1b(0%e\x1b(B%;\x1b[0%?%p6%t;1%;%?%p5%t;2%;%?%p2%t;4%;%?%p1%p3%|%t;7%;%?%p4%t;5%;%?%p7%t;8%;m";
  c.bold = "\x1b[1m";
  c.rev = "\x1b[7m";
  c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.op = "\x1b[39;49m";
  c.smacs = "\x1b(0";
  c.rmacs = "\x1b(B";
  c.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.civis = "\x1b[?25l";
  c.cnorm = "\x1b[?12l\x1b[?25h";
  c.cvvis = "\x1b[?12;25h";
  c.colours = 256;
  c.bce = c.am = c.xenl = true;
  c.repeatsOneByte = c.repeatsUtf8 = true;  // as a terminal that has answered so
  return c;
}

// Eight colours, erasing but no repeating, the line-drawing set by SO and SI.
inline TerminalCaps Linux() {
  TerminalCaps c = Xterm256();
  c.rep.clear();
  c.rmam = "\x1b[?7l";
  c.ich1 = "\x1b[@";
  c.clear = "\x1b[H\x1b[J";
  c.sgr0 = "\x1b[m\x0f";
  c.sgr = "\x1b[0;10%?%p1%t;7%;%?%p2%t;4%;%?%p3%t;7%;%?%p4%t;5%;%?%p5%t;2%;%?%p6%t;1%;m%?%p9%t\x0e%e\x0f%;";
  c.setaf = "\x1b[3%p1%dm";
  c.setab = "\x1b[4%p1%dm";
  c.smacs = "\x0e";
  c.rmacs = "\x0f";
  c.acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.civis = "\x1b[?25l\x1b[?1c";
  c.cnorm = "\x1b[?25h\x1b[?0c";
  c.cvvis = "\x1b[?25h\x1b[?8c";
  c.colours = 8;
  return c;
}

// No colours, no column or row addressing of its own, padding in its strings.
inline TerminalCaps Vt100() {
  TerminalCaps c;
  c.cup = "\x1b[%i%p1%d;%p2%dH$<5>";
  c.cuf = "\x1b[%p1%dC";
  c.cuf1 = "\x1b[C$<2>";
  c.cub = "\x1b[%p1%dD";
  c.cub1 = "\b";
  c.cud1 = "\n";
  c.cuu1 = "\x1b[A$<2>";
  c.cr = "\r";
  c.home = "\x1b[H";
  c.csr = "\x1b[%i%p1%d;%p2%dr";
  c.el = "\x1b[K$<3>";
  c.clear = "\x1b[H\x1b[J$<50>";
  c.rmam = "\x1b[?7l";
  c.smam = "\x1b[?7h";
  c.sgr0 = "\x1b[m\x0f$<2>";
  c.bold = "\x1b[1m$<2>";
  c.rev = "\x1b[7m$<2>";
  c.smacs = "\x0e";
  c.rmacs = "\x0f";
  c.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.am = c.xenl = true;
  return c;
}

}  // namespace nodapex::testing
