#!/bin/sh
# Draws the README's picture of the information form from the built program:
# it runs in a real terminal (tmux, 80 x 25), is given a new application up to
# the last field, and the screen tmux captured, with its colours, is turned
# into PC video memory and rendered in the PC's own font by ansilove.
# Usage: tools/readme_picture.sh [OUTPUT]   (default doc/information_form.png)
set -eu
cd "$(dirname "$0")/.."
output=${1:-doc/information_form.png}
build=${BUILD:-build}
sh tools/deps.sh picture
make -s configure BUILD="$build"
cmake --build "$build" --target nodapex >/dev/null

work=$(mktemp -d)
socket=$work/tmux.socket
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/run"
printf 'set -g status off\nset -g default-terminal tmux-256color\n' >"$work/tmux.conf"

# The screen as text, or with its colours (-e).
capture() { tmux -S "$socket" capture-pane -p -N -t picture "$@"; }
# Waits until the screen shows TEXT and has stopped changing.
wait_for() {
  previous=
  for _ in $(seq 100); do
    screen=$(capture -e)
    if capture | grep -qF "$1" && [ "$screen" = "$previous" ]; then
      return 0
    fi
    previous=$screen
    sleep 0.1
  done
  echo "readme_picture: the screen never showed: $1" >&2
  capture >&2
  exit 1
}
keys() { tmux -S "$socket" send-keys -t picture "$@"; }

LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -S "$socket" -f "$work/tmux.conf" \
  new-session -d -s picture -x 80 -y 25 -c "$work/run" "$(pwd)/$build/nodapex"
wait_for "Update your Current Nodelist Entry"
keys a
wait_for "Enter the BBS Name that will appear in the Nodelist"
keys -l "Some BBS"; keys Enter
keys -l "John Smith"; keys Enter
keys -l "01/01/1960"; keys Enter
keys -l "214-555-1234"
keys -l "214-555-4321"
keys Enter  # the optional mailing address stays as it is
keys -l "Dallas"; keys Enter
keys -l "tx"
keys -l "75201"; keys Enter
wait_for "Enter the name of the person that recommended you"

capture -e >"$work/screen.txt"
python3 tools/capture_to_bin.py "$work/screen.txt" "$work/screen.bin"
# 9-dot characters and the 4:3 screen of a VGA text mode, bright backgrounds.
ansilove -q -t bin -c 80 -i -b 9 -d -o "$output" "$work/screen.bin"
echo "$output"
