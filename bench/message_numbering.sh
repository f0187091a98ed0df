#!/bin/sh
# Numbering a netmail directory of 100,000 messages against ls -f | wc -l.
# The directory is made once and kept under the build directory.
set -eu
BUILD="${BUILD:-build}"
dir="$BUILD/bench-data/netmail-100000"
if [ ! -f "$dir.complete" ]; then
  rm -rf "$dir"
  mkdir -p "$dir"
  echo "Making $dir (once)..."
  (cd "$dir" && seq 1 100000 | sed 's/$/.msg/' | xargs touch)
  touch "$dir.complete"
fi
"$BUILD/message_numbering" "$dir"
