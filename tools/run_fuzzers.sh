#!/bin/sh
# Runs each fuzz target built in BUILD for FUZZ_SECONDS (default 60) from its
# seeds; what it learns stays in BUILD/corpus, a crash in BUILD/crashes.
# Usage: tools/run_fuzzers.sh BUILD
set -eu
build=$1
seconds=${FUZZ_SECONDS:-60}
cd "$(dirname "$0")/.."
mkdir -p "$build/corpus" "$build/crashes"
status=0
for program in "$build"/fuzz_*; do
  [ -x "$program" ] || continue
  name=${program##*/fuzz_}
  mkdir -p "$build/corpus/$name"
  log=$build/fuzz_$name.log
  printf '%s: %s s ... ' "$name" "$seconds"
  # The seeds are read, never written: new inputs go to the build's corpus.
  if "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$build/crashes/$name-" \
       "$build/corpus/$name" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "nothing found in $runs runs"
  else
    echo "FAILED, see $log"
    tail -n 30 "$log"
    echo "Add the input named above to tests/fuzz/corpus/$name/ once it is fixed."
    status=1
  fi
done
exit $status
