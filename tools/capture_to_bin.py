#!/usr/bin/env python3
"""Turns a tmux capture (capture-pane -p -e -N) of an 80 x 25 screen into the
PC's video memory: for each cell its code page 437 character and its
attribute byte (16 x background + foreground), as ansilove reads a BIN file.

Usage: capture_to_bin.py CAPTURE OUTPUT
"""
import re
import sys

COLS, ROWS = 80, 25
# The PC's glyphs for the control range, as the program shows them.
GLYPHS = (" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼")
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def cp437(ch):
    if ch == "⌂":
        return 127
    if ch in GLYPHS[1:]:
        return GLYPHS.index(ch)
    try:
        return ch.encode("cp437")[0]
    except UnicodeEncodeError:
        return ord("?")


def pc(index):
    """A terminal colour number (red, green, yellow, blue...) as the PC's
    (blue, green, cyan, red...): bits 0 and 2 swapped."""
    return ((index & 1) << 2) | (index & 2) | ((index & 4) >> 2) | (index & 8)


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg, self.bold, self.reverse = 7, 0, False, False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 1:
                self.bold = True
            elif c == 22:
                self.bold = False
            elif c == 7:
                self.reverse = True
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fg = pc(c - 30)
            elif 90 <= c <= 97:
                self.fg = pc(c - 90 + 8)
            elif c == 39:
                self.fg = 7
            elif 40 <= c <= 47:
                self.bg = pc(c - 40)
            elif 100 <= c <= 107:
                self.bg = pc(c - 100 + 8)
            elif c == 49:
                self.bg = 0
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                colour = pc(codes[i + 2]) if codes[i + 2] < 16 else 7
                if c == 38:
                    self.fg = colour
                else:
                    self.bg = colour
                i += 2
            i += 1

    def attribute(self):
        fg, bg = self.fg, self.bg
        if self.bold and fg < 8:
            fg += 8  # eight-colour terminals show the bright colours as bold
        if self.reverse:
            fg, bg = bg, fg
        return 16 * bg + fg


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        lines = f.read().split("\n")
    pen = Pen()
    cells = bytearray()
    for row in range(ROWS):
        line = lines[row] if row < len(lines) else ""
        out = bytearray()
        pos = 0
        # The pen carries over from one line to the next, as tmux writes it.
        for m in list(SGR.finditer(line)) + [None]:
            end = m.start() if m else len(line)
            for ch in line[pos:end]:
                out += bytes([cp437(ch), pen.attribute()])
            if m:
                pen.apply(m.group(1))
                pos = m.end()
        out = out[: 2 * COLS]
        while len(out) < 2 * COLS:
            out += bytes([32, 0x07])
        cells += out
    with open(target, "wb") as f:
        f.write(cells)


if __name__ == "__main__":
    main()
