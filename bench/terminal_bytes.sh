#!/bin/sh
# The program's screens on the terminal beside dialog and whiptail: bytes to
# the first menu and for each screen change (on every terminal type of the
# end-to-end tests), start-up time and private memory, as ratios within one
# run. tools/deps.sh bench installs dialog, whiptail, strace and pyte.
# TERMINAL_BYTES_ARGS passes options on (--runs 5, --against OLD-BUILD).
set -eu
BUILD="${BUILD:-build}"
here=$(dirname "$0")
program="$BUILD/nodapex-stripped"
[ -x "$program" ] || { echo "missing $program (make bench builds it)"; exit 1; }
# A program just written sits in dirty page-cache pages, which would count as
# its private memory.
sync
# shellcheck disable=SC2086
/usr/bin/python3 "$here/terminal_bytes.py" "$program" ${TERMINAL_BYTES_ARGS:-}
