#!/usr/bin/env bash
# Measures the game's window under a virtual display with Mesa's software renderer, beside a bare SDL2 +
# GL 3.3 window that only clears, in the same run: exec to the first drawn frame (median of 10), peak
# resident memory, CPU per frame of an idle window at 60 Hz, and CPU per frame while a piece is dragged
# on a 3 x 3 level at 540 x 960. Everything runs on two processors, like the machine the bare window's
# reference figures come from (the software rasteriser starts a thread per processor, and so spends
# more CPU on more of them). Usage: bench/render_bench.sh [BUILD_DIR] (default: build).
set -euo pipefail
[ -n "${VANTREL_BENCH_PINNED:-}" ] || exec env VANTREL_BENCH_PINNED=1 taskset -c 0,1 "$0" "$@"
cd "$(dirname "$0")/.."
build=${1:-build}
game=$build/vantrel
bare=$build/bench_bare_window
drag=$build/bench_render_frame
for b in "$game" "$bare" "$drag"; do
  [ -x "$b" ] || { echo "render_bench: $b is missing (build with -DVANTREL_BENCH=ON)" >&2; exit 1; }
done

work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1

# A save on the first 3 x 3 level, past the tutorials (so nothing moves unless the player does).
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
save() {  # save SAVE_DIR: a fresh copy of that save
  rm -rf "$1" && mkdir -p "$1"
  printf '{"Level":%d,"tutorialDone":true,"ActualTheme":0,"musicOn":true,"sfxOn":true,"hapticOn":true,"appQuitTime":0,"finishedTutorials":3}' \
    "$level3x3" | base64 -w0 >"$1/VantrelData"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
wall_ms() {  # wall_ms CMD...: milliseconds from exec to exit
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
# cpu_and_peak CMD...: "user+system seconds" and "peak KiB" of one run
cpu_and_peak() { /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>&1; awk '{print $1 + $2, $3}' "$work/time"; }

# 1. Exec to the first frame on screen (the program ends after it), median of 10.
for i in $(seq 10); do rm -rf "$work/first"; wall_ms "$game" --frames 1 --save-dir "$work/first"; done | median >"$work/game_start"
for i in $(seq 10); do wall_ms "$bare" 1; done | median >"$work/bare_start"

# 2 and 3. Idle at 60 Hz: CPU of 361 frames less that of 1 frame, per frame; peak memory of the long run.
save "$work/idle"; read -r gameShort _ < <(cpu_and_peak "$game" --frames 1 --save-dir "$work/idle")
save "$work/idle"; read -r gameLong gamePeak < <(cpu_and_peak "$game" --frames 361 --save-dir "$work/idle")
read -r bareShort _ < <(cpu_and_peak "$bare" 1)
read -r bareLong barePeak < <(cpu_and_peak "$bare" 361)
# The same window drawing one full-screen triangle (its program kept as a binary, made first): on a
# software rasteriser the first draw of anything brings in the code generator.
"$bare" 1 "$work/triangle.bin" >/dev/null 2>&1
read -r _ trianglePeak < <(cpu_and_peak "$bare" 361 "$work/triangle.bin")

# 4. Dragging a piece over the 3 x 3 box, every frame drawn.
save "$work/drag"
"$drag" "$work/drag" 120 240 >"$work/drag.txt"
dragMs=$(awk '/^drag_cpu_ms_per_frame/ {print $2}' "$work/drag.txt")
dragPeak=$(awk '/^peak_rss_mib/ {print $2}' "$work/drag.txt")

awk -v gs="$(cat "$work/game_start")" -v bs="$(cat "$work/bare_start")" \
    -v gl="$gameLong" -v gsh="$gameShort" -v bl="$bareLong" -v bsh="$bareShort" \
    -v gp="$gamePeak" -v bp="$barePeak" -v tp="$trianglePeak" -v dm="$dragMs" -v dp="$dragPeak" 'BEGIN {
  gi = (gl - gsh) / 360 * 1000; bi = (bl - bsh) / 360 * 1000
  printf "%-46s %12s %12s %10s\n", "software renderer, 540 x 960", "vantrel", "bare window", "target"
  printf "%-46s %9d ms %9d ms %10s\n", "exec to first frame (median of 10)", gs, bs, "150 ms"
  printf "%-46s %8.1f MiB %8.1f MiB %10s\n", "peak resident memory (idle, 6 s)", gp / 1024, bp / 1024, "90 MiB"
  printf "%-46s %12s %8.1f MiB %10s\n", "  the bare window drawing one triangle", "-", tp / 1024, "-"
  printf "%-46s %9.2f ms %9.2f ms %10s\n", "CPU per frame, idle window at 60 Hz", gi, bi, "2 x bare"
  # The bare window draws (clears and presents) every frame: its figure is the floor of any drawn frame.
  printf "%-46s %9.2f ms %9.2f ms %10s\n", "CPU per frame, dragging a piece (3 x 3 level)", dm, bi, "4 ms"
  printf "%-46s %8.1f MiB %12s %10s\n", "peak resident memory while dragging", dp, "-", "90 MiB"
}'
