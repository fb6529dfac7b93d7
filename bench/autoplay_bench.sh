#!/bin/sh
# Times a headless autoplay of 200 levels as a whole process (start-up included) and prints the levels won
# per second of wall time. Uses hyperfine when installed, else repeated runs timed by the shell.
#   bench/autoplay_bench.sh [BUILD_DIR] [RUNS]
# Every win saves, and every save is flushed to the disk (two fsyncs), so on a slow disk the wall time
# is mostly the disk's. The save folder therefore lives in memory (/dev/shm) where the machine has it;
# SAVE_ROOT=/some/disk/folder measures with the disk instead.
set -eu
build=${1:-build}
runs=${2:-5}
levels=200
binary="$build/vantrel"
[ -x "$binary" ] || { echo "autoplay_bench: no program at $binary (give the build folder)" >&2; exit 2; }
root=${SAVE_ROOT:-/dev/shm}
[ -d "$root" ] && [ -w "$root" ] || root=${TMPDIR:-/tmp}
save=$(mktemp -d "$root/vantrel-autoplay-bench.XXXXXX")
trap 'rm -rf "$save"' EXIT
cmd="$binary --headless --autoplay $levels --save-dir $save"

# One checked run first: every level must be won, or the timing means nothing.
rm -f "$save/VantrelData"
$cmd >"$save/out" || { echo "autoplay_bench: the autoplay did not win $levels levels" >&2; tail -n 3 "$save/out" >&2; exit 1; }

if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --warmup 1 --runs "$runs" --prepare "rm -f $save/VantrelData" --export-json "$save/h.json" "$cmd" >&2
  median=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['median'])" "$save/h.json")
else
  times=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    rm -f "$save/VantrelData"
    start=$(date +%s%N)
    $cmd >/dev/null
    end=$(date +%s%N)
    times="$times $(( (end - start) / 1000 ))"
    i=$((i + 1))
  done
  median=$(echo $times | tr ' ' '\n' | sort -n | awk '{a[NR]=$1} END {m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2; printf "%.6f", m / 1e6}')
fi
awk -v s="$median" -v n="$levels" -v r="$root" 'BEGIN { printf "autoplay of %d levels (saves in %s): median %.3f s wall, %.0f levels per second\n", n, r, s, n / s }'
