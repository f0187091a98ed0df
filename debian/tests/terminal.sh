# Sourced by the tests beside it: runs the installed program in an 80 x 25
# window of a tmux server of the test's own (its socket in the test's
# directory, its windows' commands run by /bin/sh whatever the login shell)
# and reads the window. Every wait is for what the screen shows, within a
# bound of seconds.
set -eu
work=${AUTOPKGTEST_TMP:-$(mktemp -d)}
printf '%s\n' 'set -g default-shell /bin/sh' 'set -g remain-on-exit on' >"$work/tmux.conf"
window() { env -u TMUX SHELL=/bin/sh tmux -S "$work/tmux.socket" -f "$work/tmux.conf" "$@"; }
trap 'window kill-server 2>/dev/null || true' EXIT

# run DIR ARGUMENTS...: starts the program in DIR; its exit status lands in
# $work/status.
run() {
  dir=$1
  shift
  rm -f "$work/status"
  window kill-server 2>/dev/null || true
  window new-session -d -x 80 -y 25 -c "$dir" \
    "env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 FIDOCONFIG=/dev/null/fidoconfig $*; echo \$? >'$work/status'"
}
screen() { window capture-pane -p; }
# What the program left on the terminal's normal screen, scrolled off or not.
printed() { window capture-pane -p -S - | grep -qF -- "$1"; }
keys() { window send-keys "$@"; }
fail() {
  echo "FAIL: $*"
  screen
  exit 1
}
# until SECONDS COMMAND...: true once COMMAND is, false after SECONDS.
until_true() {
  deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do [ "$(date +%s)" -le "$deadline" ] || return 1; done
}
shows() { screen | grep -qF -- "$1"; }
wait_for() { until_true 10 shows "$1" || fail "no \"$1\" on the screen"; }
cursor_at() { [ "$(window display-message -p '#{cursor_x} #{cursor_y}')" = "$1 $2" ]; }
cursor_in_row() { [ "$(window display-message -p '#{cursor_y}')" = "$1" ]; }
# wait_cursor COL ROW, and wait_cursor_row ROW, counted from 1 as on the
# program's screen.
wait_cursor() { until_true 10 cursor_at $(($1 - 1)) $(($2 - 1)) || fail "the cursor not at $1, $2"; }
wait_cursor_row() { until_true 10 cursor_in_row $(($1 - 1)) || fail "the cursor not in row $1"; }
ended() { [ -s "$work/status" ]; }
# wait_exit STATUS
wait_exit() {
  until_true 10 ended || fail "the program still runs"
  [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status"), not $1"
}
