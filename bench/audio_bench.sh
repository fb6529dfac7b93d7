#!/usr/bin/env bash
# What the sound costs: the size of the sound files, and the game's window under a virtual display (Mesa's
# software renderer, as bench/render_bench.sh) run twice, with sound on (OpenAL Soft's
# "null" device: a real device that mixes the music and the effects on its own thread every period and
# throws the result away) and with sound off (no device: the silent back end). Per mode: peak resident
# memory and CPU per frame of an idle window (the music playing) and of a piece dragged on a 3 x 3 level
# (a pick sound, then the music). CPU counts every thread, the mixer's included.
# Usage: bench/audio_bench.sh [BUILD_DIR] (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
game=$build/vantrel
drag=$build/bench_render_frame
for b in "$game" "$drag"; do
  [ -x "$b" ] || { echo "audio_bench: $b is missing (build with -DVANTREL_BENCH=ON)" >&2; exit 1; }
done

work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1

level3x3=$(python3 - <<'PY'
import json
levels = json.load(open("data/_Configuration/LevelsConfiguration.json"))["AllLevels"]
for i, name in enumerate(levels):
    p = json.load(open("data/" + name + ".json"))["WinningPattern"]
    if p["width"] == 3 and p["height"] == 3:
        print(i)
        break
PY
)
save() {  # save SAVE_DIR: a fresh save on the first 3 x 3 level, sound and music on
  rm -rf "$1" && mkdir -p "$1"
  printf '{"Level":%d,"tutorialDone":true,"ActualTheme":0,"musicOn":true,"sfxOn":true,"hapticOn":true,"appQuitTime":0,"finishedTutorials":3}' \
    "$level3x3" | base64 -w0 >"$1/VantrelData"
}
cpu_and_peak() { /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>&1; awk '{print $1 + $2, $3}' "$work/time"; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# One mode: "idle_ms peak_mib drag_ms drag_peak_mib", each CPU figure the median of 3 runs.
measure() {
  local idle=() peak=() dragMs=() dragPeak=()
  for _ in 1 2 3; do
    save "$work/idle"; read -r short _ < <(cpu_and_peak "$game" --frames 1 --save-dir "$work/idle")
    save "$work/idle"; read -r long p < <(cpu_and_peak "$game" --frames 361 --save-dir "$work/idle")
    idle+=("$(awk -v l="$long" -v s="$short" 'BEGIN {print (l - s) / 360 * 1000}')")
    peak+=("$p")
    save "$work/drag"
    "$drag" "$work/drag" 120 240 >"$work/drag.txt"
    dragMs+=("$(awk '/^drag_cpu_ms_per_frame/ {print $2}' "$work/drag.txt")")
    dragPeak+=("$(awk '/^peak_rss_mib/ {print $2}' "$work/drag.txt")")
  done
  echo "$(printf '%s\n' "${idle[@]}" | median) $(printf '%s\n' "${peak[@]}" | median)" \
       "$(printf '%s\n' "${dragMs[@]}" | median) $(printf '%s\n' "${dragPeak[@]}" | median)"
}

read -r onIdle onPeak onDrag onDragPeak < <(ALSOFT_DRIVERS=null measure)
read -r offIdle offPeak offDrag offDragPeak < <(ALSOFT_DRIVERS=none measure)
soundBytes=$(cat data/sounds/*.wav | wc -c)

awk -v sb="$soundBytes" -v ni="$onIdle" -v np="$onPeak" -v nd="$onDrag" -v ndp="$onDragPeak" \
    -v fi="$offIdle" -v fp="$offPeak" -v fd="$offDrag" -v fdp="$offDragPeak" 'BEGIN {
  printf "%-44s %12s %12s %12s %10s\n", "sound, software renderer, 540 x 960", "sound on", "sound off", "added", "budget"
  printf "%-44s %12s %12s %9.1f KiB %10s\n", "sound files in data/sounds", "-", "-", sb / 1024, "1 MiB"
  printf "%-44s %8.1f MiB %8.1f MiB %8.1f MiB %10s\n", "peak resident memory (idle, 6 s)", np / 1024, fp / 1024, (np - fp) / 1024, "2 MiB"
  printf "%-44s %8.1f MiB %8.1f MiB %8.1f MiB %10s\n", "peak resident memory while dragging", ndp, fdp, ndp - fdp, "2 MiB"
  printf "%-44s %9.2f ms %9.2f ms %9.2f ms %10s\n", "CPU per frame, idle window at 60 Hz", ni, fi, ni - fi, "~0"
  printf "%-44s %9.2f ms %9.2f ms %9.2f ms %10s\n", "CPU per frame, dragging a piece (3 x 3 level)", nd, fd, nd - fd, "~0"
}'
