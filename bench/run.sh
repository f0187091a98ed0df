#!/bin/sh
# Runs every benchmark script beside this one (bench/*.sh), each given the
# build directory in BUILD. Nothing here is part of make test.
set -eu
here=$(dirname "$0")
export BUILD="${BUILD:-build}"
found=0
for script in "$here"/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  [ -f "$script" ] || continue
  found=1
  echo "== $(basename "$script" .sh)"
  sh "$script"
done
[ "$found" -eq 1 ] || echo "No benchmarks yet."
