#!/bin/sh
# Fails when a source file includes a header from a layer above its own.
# Layers, top to bottom: main, app, then nodelist/entry/output/config (which
# do not include each other), frame, record, screen, platform, text.
# Run from anywhere: tools/check_layers.sh [source directory]
set -eu
src=${1:-$(dirname "$0")/../src}
find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r f; do
  rel=${f#"$src"/}
  printf '%s\n' "$rel"
  grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$f" | sed -E 's/^[^"]*"([^"]*)".*/\1/'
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
BEGIN { file = ""; bad = 0 }
/^$/ { file = ""; next }
file == "" {
  file = $0; split(file, p, "/"); home = p[1]
  if (rank(home) < 0) { print file ": folder " home " is not in the layer list"; bad++ }
  next
}
{
  split($0, q, "/"); target = q[1]
  if (rank(target) < 0 || target == home || rank(home) < 0) next
  if (rank(target) <= rank(home)) { print file " includes " $0; bad++ }
}
END { print bad " layering violations"; exit bad > 0 }'
