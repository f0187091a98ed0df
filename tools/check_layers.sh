#!/bin/sh
# Fails when a source file includes a header from a layer above its own, or a
# system header its layer may not use.
# Layers, top to bottom: main, app, then nodelist/entry/output/config (which
# do not include each other), frame, record, screen, platform, text.
# The headers of the operating system (POSIX and Linux: <unistd.h>,
# <fcntl.h>, <dirent.h>, <termios.h>, <signal.h>, <link.h>, <sys/...>, ...)
# belong to platform/, and to screen/tty/ for the terminal; the C and C++
# libraries' own headers (<cstdio>, <csignal>, <ctime>) are everyone's. The
# terminfo headers (<term.h>, and the <curses.h> whose types it needs) belong
# to screen/tty/ alone. A header of platform/ that brings an operating
# system header with it, itself or through another one, may be included
# only where that header could be.
# Run from anywhere: tools/check_layers.sh [source directory]
set -eu
src=${1:-$(dirname "$0")/../src}
find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r f; do
  rel=${f#"$src"/}
  printf '%s\n' "$rel"
  sed -n -E \
    -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]*)".*/Q \1/p' \
    -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+<([^>]*)>.*/S \1/p' "$f"
  printf '\n'
done | awk '
function rank(layer) {
  if (layer == "main.cpp") return 0
  if (layer == "app") return 1
  if (layer == "nodelist" || layer == "entry" || layer == "output" || layer == "config") return 2
  if (layer == "frame") return 3
  if (layer == "record") return 4
  if (layer == "screen") return 5
  if (layer == "platform") return 6
  if (layer == "text") return 7
  return -1
}
function system_header(h) {
  return h ~ /^(sys|linux|asm|arpa|netinet|net)\// ||
         h ~ /^(unistd|fcntl|dirent|termios|poll|link|elf|dlfcn|signal|pwd|grp|utime|libgen|fnmatch|glob|langinfo|spawn|pthread|sched|semaphore|syslog|netdb|wordexp|regex|iconv|ftw|pty|utmp|utmpx|termio|sgtty)\.h$/
}
function terminfo_header(h) {
  return h ~ /^ncursesw?\// || h ~ /^(ncursesw?|curses|term|termcap|panel|menu|form|unctrl|eti)\.h$/
}
function may_use_system(file) { return file ~ /^platform\// || file ~ /^screen\/tty\// }
function may_use_terminfo(file) { return file ~ /^screen\/tty\// }
# The first operating system header that including platform header h brings.
function leak(h,    i, n, parts, found) {
  if (h in leaked) return leaked[h]
  leaked[h] = ""
  if (h in direct) { leaked[h] = direct[h]; return leaked[h] }
  n = split(quoted[h], parts, " ")
  for (i = 1; i <= n; i++) {
    if (parts[i] !~ /^platform\// || parts[i] == h) continue
    found = leak(parts[i])
    if (found != "") { leaked[h] = found; return found }
  }
  return ""
}
BEGIN { file = ""; bad = 0 }
/^$/ { file = ""; next }
file == "" {
  file = $0; split(file, p, "/"); home = p[1]
  files[file] = 1
  if (rank(home) < 0) { print file ": folder " home " is not in the layer list"; bad++ }
  next
}
$1 == "S" {
  h = $2
  if (terminfo_header(h)) {
    if (!may_use_terminfo(file)) { print file " includes <" h "> (terminfo belongs to screen/tty/)"; bad++ }
  } else if (system_header(h)) {
    if (!may_use_system(file)) { print file " includes <" h "> (system calls belong to platform/)"; bad++ }
    else if (!(file in direct)) direct[file] = h
  }
  next
}
$1 == "Q" {
  quoted[file] = quoted[file] " " $2
  split($2, q, "/"); target = q[1]
  if (rank(target) < 0 || target == home || rank(home) < 0) next
  if (rank(target) <= rank(home)) { print file " includes " $2; bad++ }
}
END {
  for (f in quoted) {
    if (may_use_system(f)) continue
    n = split(quoted[f], parts, " ")
    for (i = 1; i <= n; i++) {
      if (parts[i] !~ /^platform\// || !(parts[i] in files)) continue
      h = leak(parts[i])
      if (h != "") { print f " includes " parts[i] ", which brings <" h "> with it"; bad++ }
    }
  }
  print bad " layering violations"; exit bad > 0
}'
