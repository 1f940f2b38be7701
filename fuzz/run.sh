#!/bin/bash
# Runs every fuzz program of a QX_FUZZ build for a while from its kept
# corpus, a few at once:
#
#   fuzz/run.sh BUILD SECONDS JOBS [TARGET...]
#
# New inputs go to BUILD/fuzz/found/TARGET (the kept corpus in the source
# tree is only read), crashes to BUILD/fuzz/crashes/TARGET-*; each target's
# log is BUILD/fuzz/logs/TARGET.log.  Prints the runs each target made and
# exits non-zero when any of them found a fault.
set -u
build=$1 seconds=$2 jobs=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
out="$(cd "$build" && pwd)/fuzz"
bin="$(cd "$build" && pwd)/bin"
mkdir -p "$out/found" "$out/crashes" "$out/logs"
if [ $# -eq 0 ]; then
  set -- $(ls "$bin" | sed -n 's/^fuzz_//p')
fi

run_one() {
  name=$1
  mkdir -p "$out/found/$name"
  dict=""
  [ -f "$here/dict/$name.dict" ] && dict="-dict=$here/dict/$name.dict"
  "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/crashes/$name-" $dict \
    "$out/found/$name" "$here/corpus/$name" >"$out/logs/$name.log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$name.log" | tail -1)
  if [ $status -eq 0 ]; then
    echo "fuzz_$name: ${runs:-?} runs, clean"
  else
    echo "fuzz_$name: ${runs:-?} runs, FAULT (exit $status), see $out/logs/$name.log"
  fi
  return $status
}

# A few targets at once: the machine is shared.
failed=0
running=0
for name in "$@"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
