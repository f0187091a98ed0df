#!/bin/sh
# The layering check on a small tree made here: each rule it has finds its
# case, and what the layers may do passes.
# Run from anywhere: tools/check_layers_test.sh
set -eu
check=$(dirname "$0")/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/platform" "$tree/screen/tty" "$tree/record" "$tree/output" "$tree/text"
# Allowed: system headers in platform/ sources and in the terminal, a
# platform header without one, the C library's own headers anywhere.
printf '#include <unistd.h>\n#include <sys/stat.h>\n' > "$tree/platform/files.cpp"
printf '#include <string>\n' > "$tree/platform/files.h"
printf '#include <curses.h>\n#include <term.h>\n#include <termios.h>\n#include "platform/files.h"\n' \
  > "$tree/screen/tty/terminfo.cpp"
printf '#include <cstdio>\n#include <csignal>\n#include "platform/files.h"\n#include "text/text.h"\n' \
  > "$tree/record/block.cpp"
printf '\n' > "$tree/text/text.h"
# A folder inside a layer's folder is that layer: a reader of another
# program's files includes its own folder, the rest of output/ and below.
mkdir -p "$tree/output/peers"
printf '#include "output/peers/words.h"\n#include "output/offer.h"\n#include "record/block.h"\n' \
  > "$tree/output/peers/crashmail.cpp"
out=$(sh "$check" "$tree") || { echo "an allowed tree was refused:"; echo "$out"; exit 1; }

# Each of these is one violation.
printf '#include <dirent.h>\n' > "$tree/platform/scan.h"
printf '#include "platform/scan.h"\n' > "$tree/platform/wrap.h"
printf '#include "platform/wrap.h"\n' > "$tree/output/numbers.cpp"
printf '#include <link.h>\n' > "$tree/record/image.cpp"
printf '#include <ncursesw/curses.h>\n' > "$tree/platform/beep.cpp"
printf '#include "record/block.h"\n' > "$tree/text/upper.cpp"
if out=$(sh "$check" "$tree"); then
  echo "violations were not found:"; echo "$out"; exit 1
fi
fail=0
for expected in \
  'output/numbers.cpp includes platform/wrap.h, which brings <dirent.h> with it' \
  'record/image.cpp includes <link.h> (system calls belong to platform/)' \
  'platform/beep.cpp includes <ncursesw/curses.h> (terminfo belongs to screen/tty/)' \
  'text/upper.cpp includes record/block.h' \
  '4 layering violations'; do
  printf '%s\n' "$out" | grep -qxF "$expected" || { echo "missing: $expected"; fail=1; }
done
[ $fail -eq 0 ] || { echo "the check said:"; echo "$out"; exit 1; }

# Nor may a folder inside output/ include what lies above output.
printf '#include "app/run.h"\n' > "$tree/output/peers/fidoconfig.cpp"
rm -f "$tree/output/numbers.cpp" "$tree/record/image.cpp" "$tree/platform/beep.cpp" "$tree/text/upper.cpp"
if out=$(sh "$check" "$tree"); then
  echo "a folder inside output/ including app/ was not found:"; echo "$out"; exit 1
fi
printf '%s\n' "$out" | grep -qxF 'output/peers/fidoconfig.cpp includes app/run.h' ||
  { echo "missing: output/peers/fidoconfig.cpp includes app/run.h"; echo "$out"; exit 1; }
