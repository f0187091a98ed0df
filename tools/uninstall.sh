#!/bin/sh
# Removes what "make install" put under DESTDIR and PREFIX: the same install
# rules are run into a scratch directory to learn the file names, so the two
# never disagree. Usage: tools/uninstall.sh BUILD PREFIX
set -eu
build=$1
prefix=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$stage" && find . ! -type d) | while read -r file; do
  target="${DESTDIR:-}${file#.}"
  if [ -e "$target" ] || [ -L "$target" ]; then
    echo "Removing $target"
    rm -f "$target"
  fi
done
# The program's own directories, when nothing else is left in them.
(cd "$stage" && find . -depth -type d -path '*/nodapex*') | while read -r dir; do
  rmdir "${DESTDIR:-}${dir#.}" 2>/dev/null || true
done
