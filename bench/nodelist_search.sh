#!/bin/sh
# The nodelist search against grep and ripgrep, on the same warm file: a
# nodelist of about 1 GiB (generated once, cached under $BUILD/bench-data; it
# needs that much free disk) whose last line alone holds the name, and one of
# about 120 KB, the size of a daily zone nodelist, where start-up is all.
# Prints throughput and peak memory; the goal is at least ripgrep's
# throughput in less than 8 MB. Then callgrind counts the instructions each
# form of the search's vector code that this build has (the processor's own,
# the portable one) executes on a nodelist of 64 MiB: a count, not a time, so
# the same on a busy machine.
set -eu
BUILD="${BUILD:-build}"
driver="$BUILD/nodelist_search"
data="$BUILD/bench-data"
big="$data/nodelist-1g-v1.txt"
small="$data/nodelist-120k-v1.txt"
middle="$data/nodelist-64m-v1.txt"
name="John Doe"
pattern="John_Doe"
runs=5

for tool in "$driver" /usr/bin/time grep rg valgrind; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "missing $tool (make bench builds the driver; tools/deps.sh bench installs the rest)"
    exit 1
  fi
done

mkdir -p "$data"
for list in "$big 1073741824" "$small 122880" "$middle 67108864"; do
  set -- $list
  if [ ! -s "$1" ]; then
    echo "Generating $1 ..."
    "$driver" generate "$1.part" "$2" "$name"
    mv "$1.part" "$1"
  fi
done
cat "$big" "$small" >/dev/null  # warm: the file is read from memory by all three

now_ns() { date +%s%N; }

# Runs the command $runs times; sets best (seconds) and rss (peak KB of all
# runs), and checks that it printed the last line.
measure() {
  best=""
  rss=0
  want=$(tail -c 200 "$file" | tr -d '\032' | tail -n 1 | tr -d '\r')
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(now_ns)
    /usr/bin/time -f "%M" -o "$data/rss" "$@" >"$data/out" || true
    end=$(now_ns)
    got=$(tr -d '\r' <"$data/out")
    if [ "$got" != "$want" ]; then
      echo "  $1 found: $got"
      exit 1
    fi
    best=$(awk -v b="$best" -v t=$((end - start)) 'BEGIN { t /= 1e9; print (b == "" || t < b) ? t : b }')
    r=$(tail -n 1 "$data/rss")
    [ "$r" -gt "$rss" ] && rss=$r
    i=$((i + 1))
  done
}

report() {
  size=$(wc -c <"$file")
  awk -v who="$1" -v s="$size" -v t="$best" -v m="$rss" \
    'BEGIN { printf "  %-34s %7.2f GB/s  %8.1f ms  peak RSS %5.1f MB\n", who, s / t / 1e9, t * 1000, m / 1024 }'
}

file=$big
echo "1 GiB nodelist ($(wc -c <"$file") bytes), the name in the last line, best of $runs:"
measure "$driver" search "$file" "$name"
ours=$best
ours_rss=$rss
report "nodapex"
measure grep -F -i -m1 "$pattern" "$file"
report "grep -F -i -m1"
measure rg -F -i -m1 --no-mmap "$pattern" "$file"
rg=$best
report "rg -F -i -m1 --no-mmap"
awk -v o="$ours" -v r="$rg" -v m="$ours_rss" 'BEGIN {
  printf "  nodapex / ripgrep throughput: %.2f\n", r / o
  printf "  goal (at least ripgrep, under 8 MB): %s\n", (r / o >= 1 && m < 8192) ? "met" : "NOT met"
}'

file=$small
runs=10
echo "120 KB nodelist, best of $runs (start-up dominated):"
measure "$driver" search "$file" "$name"
report "nodapex"
measure grep -F -i -m1 "$pattern" "$file"
report "grep -F -i -m1"
measure rg -F -i -m1 --no-mmap "$pattern" "$file"
report "rg -F -i -m1 --no-mmap"
echo "64 MiB nodelist, instructions (callgrind) of each form of the vector code:"
for form in sse2 neon portable; do
  count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$driver" search "$middle" "$name" "$form" 2>&1 >/dev/null) || continue
  count=$(printf '%s\n' "$count" | awk '/Collected :/ { print $4 }')
  awk -v f="$form" -v n="$count" -v s="$(wc -c <"$middle")" \
    'BEGIN { printf "  %-10s %12d instructions  %5.3f a byte\n", f, n, n / s }'
done
rm -f "$data/out" "$data/rss"
