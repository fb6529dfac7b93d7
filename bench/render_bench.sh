#!/usr/bin/env bash
# Measures the game's window under a virtual display with Mesa's software renderer, beside a bare SDL2 +
# GL 3.3 window (nothing of the game linked) that only clears, and the same window drawing one full-screen
# triangle, in the same run. Times: exec to the first drawn frame (median of 10), peak resident memory,
# private memory once idle, CPU per frame of the idle window at 60 Hz once the level's intro is over, and
# CPU per frame while a piece is dragged on a 3 x 3 level at 540 x 960 (after one unmeasured round, which
# brings in the shader variants the drag draws with). Counts: callgrind's instructions (every thread of
# the process) per frame and from exec to the end of a one-frame run (as every start after the first,
# which fills the caches of compiled shaders and of checked data, and is shown apart), which repeat
# from run to run where times do not; they run with the silent sound back end, as the mixer's thread
# works by the clock and callgrind slows the clock's frames down. Nothing is pinned to processors: the software rasteriser starts
# a thread per processor, so figures from machines of other sizes differ.
# Usage: bench/render_bench.sh [BUILD_DIR] (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
game=$build/vantrel
bare=$build/bench_bare_window
drag=$build/bench_render_frame
for b in "$game" "$bare" "$drag"; do
  [ -x "$b" ] || { echo "render_bench: $b is missing (build with -DVANTREL_BENCH=ON)" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "render_bench: valgrind is missing (scripts/setup installs it)" >&2; exit 1; }

work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1
export XDG_CACHE_HOME=$work/cache  # the game's compiled shaders: made by the first run, used by the rest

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

# 2 and 3. Idle at 60 Hz: the game once its intro is over; the bare window's CPU of 361 frames less
# that of 1 frame, per frame. Peak memory of the long runs.
read -r bareShort _ < <(cpu_and_peak "$bare" 1)
read -r bareLong barePeak < <(cpu_and_peak "$bare" 361)
# The same window drawing one full-screen triangle (its program kept as a binary, made first): on a
# software rasteriser the first draw of anything brings in the code generator.
"$bare" 1 "$work/triangle.bin" >/dev/null 2>&1
read -r _ trianglePeak < <(cpu_and_peak "$bare" 361 "$work/triangle.bin")

# Private memory (anonymous pages: heap, the driver's programs and textures, stacks; not the shared
# files mapped) of the running window, once the game's intro is over: with the sound device, and with
# OpenAL Soft finding none (its own mixing buffers, not the game's, left out). Beside the same figure of
# the bare window drawing its triangle.
anon_mib() {  # anon_mib NAME SECONDS CMD...: MiB of anonymous memory of CMD after that many seconds
  local pid kib
  "${@:3}" >"$work/anon.$1.log" 2>&1 &
  pid=$!
  sleep "$2"
  kib=$(awk '$1 == "Anonymous:" {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$kib" ] || { echo "render_bench: $1 ended before its memory was read:" >&2; tail -3 "$work/anon.$1.log" >&2; }
  awk -v k="${kib:-0}" 'BEGIN {printf "%.1f\n", k / 1024}'
}
save "$work/anon"; gameAnon=$(anon_mib game 6 "$game" --save-dir "$work/anon")
save "$work/anon"; gameAnonSilent=$(ALSOFT_DRIVERS=none anon_mib silent 6 "$game" --save-dir "$work/anon")
triangleAnon=$(anon_mib triangle 4 "$bare" 600 "$work/triangle.bin")

# 4. Idle after the intro, then dragging a piece over the 3 x 3 box, every frame drawn.
save "$work/drag"
"$drag" "$work/drag" 360 240 >"$work/drag.txt" 2>"$work/drag.log"
field() { awk -v k="$1" '$1 == k {print $2}' "$2"; }
idleMs=$(field idle_cpu_ms_per_frame "$work/drag.txt")
dragMs=$(field drag_cpu_ms_per_frame "$work/drag.txt")
dragPeak=$(field peak_rss_mib "$work/drag.txt")

# 5. Instructions, counted by callgrind. Each program dumps its counts at the end of each phase.
# Their own cache of compiled shaders: the driver under valgrind sees another processor, whose programs
# it does not take from a cache made outside; the runs that count come after one that fills it.
cg() {  # cg NAME CMD...: CMD under callgrind, its dumps in $work/cg.NAME.PID*
  local pid
  XDG_CACHE_HOME=$work/cgcache ALSOFT_DRIVERS=none valgrind --tool=callgrind --trace-children=no \
    --callgrind-out-file="$work/cg.$1.%p" "${@:2}" >"$work/cg.$1.out" 2>"$work/cg.$1.log" &
  pid=$!  # valgrind runs the program in its own process: its files carry this number
  wait "$pid" ||
    { echo "render_bench: callgrind run $1 failed (see below)" >&2; tail -5 "$work/cg.$1.log" >&2; exit 1; }
  echo "$pid" >"$work/cg.$1.pid"
}
count() {  # count NAME PHASE: the instructions of that phase's dump ("all": the whole run)
  local pid
  pid=$(cat "$work/cg.$1.pid")  # other numbers: a child forked before it runs another program
  awk -v p="$2" '/^desc: Trigger:/ {hit = p == "all" || $0 ~ ("Client Request: " p "$")}
                 /^(summary|totals):/ && hit {n += $2; hit = 0} END {print n + 0}' \
    $(find "$work" -maxdepth 1 \( -name "cg.$1.$pid" -o -name "cg.$1.$pid.*" \))
}
# The first one-frame runs fill the caches (compiled shaders; the game's record of checked data); the
# second ones, as every later start, find them filled.
rm -rf "$work/cgfirst"; cg gameFirst "$game" --frames 1 --save-dir "$work/cgfirst"
rm -rf "$work/cgfirst"; cg gameStart "$game" --frames 1 --save-dir "$work/cgfirst"
cg bareStart "$bare" 1
cg triangleFirst "$bare" 1 "$work/triangle-cg.bin"
cg triangleStart "$bare" 1 "$work/triangle-cg.bin"
save "$work/cgdrag"
cg game "$drag" "$work/cgdrag" 120 120
cg bare "$bare" 130
cg triangle "$bare" 130 "$work/triangle-cg.bin"
cgIntro=$(field intro_frames "$work/cg.game.out")
cgKept=$(field drag_frames_over_kept_scene "$work/cg.game.out")

awk -v gs="$(cat "$work/game_start")" -v bs="$(cat "$work/bare_start")" \
    -v bl="$bareLong" -v bsh="$bareShort" -v gi="$idleMs" \
    -v bp="$barePeak" -v tp="$trianglePeak" -v dm="$dragMs" -v dp="$dragPeak" \
    -v ga="$gameAnon" -v gas="$gameAnonSilent" -v ta="$triangleAnon" \
    -v cgs="$(count gameStart all)" -v cbs="$(count bareStart all)" -v cts="$(count triangleStart all)" \
    -v cgf="$(count gameFirst all)" -v ctf="$(count triangleFirst all)" \
    -v cgi="$(count game idle)" -v cgd="$(count game drag)" -v cintro="$cgIntro" \
    -v cb="$(count bare frames)" -v ct="$(count triangle frames)" -v ckept="$cgKept" 'BEGIN {
  bi = (bl - bsh) / 360 * 1000
  printf "%-46s %12s %12s %10s\n", "software renderer, 540 x 960", "vantrel", "bare window", "target"
  printf "%-46s %9d ms %9d ms %10s\n", "exec to first frame (median of 10)", gs, bs, "150 ms"
  printf "%-46s %8.1f MiB %8.1f MiB %10s\n", "peak resident memory (game: idle, then drag)", dp, bp / 1024, "90 MiB"
  printf "%-46s %12s %8.1f MiB %10s\n", "  the bare window drawing one triangle", "-", tp / 1024, "-"
  printf "%-46s %8.1f MiB %8.1f MiB %10s\n", "private memory, idle (bare: one triangle)", ga, ta, "1.2 x bare"
  printf "%-46s %8.1f MiB %12s %10s\n", "  the same without a sound device", gas, "-", "-"
  printf "%-46s %12.2f %12.2f %10s\n", "  game / bare window: with sound, without", ga / ta, gas / ta, "1.2"
  printf "%-46s %9.2f ms %9.2f ms %10s\n", "CPU per frame, idle window at 60 Hz", gi, bi, "2 x bare"
  # The bare window draws (clears and presents) every frame: its figure is the floor of any drawn frame.
  printf "%-46s %9.2f ms %9.2f ms %10s\n", "CPU per frame, dragging a piece (3 x 3 level)", dm, bi, "4 ms"
  printf "\n"
  printf "%-40s %11s %11s %11s %9s %9s\n", "instructions (callgrind, all threads)", "vantrel", "bare clear", "bare tri", "/ clear", "/ tri"
  row("exec to the end of a one-frame run", cgs, cbs, cts)
  row("  the first such run (caches empty)", cgf, cbs, ctf)
  row("per frame, idle after the intro", cgi / 120, cb / 120, ct / 120)
  row("per frame, dragging (3 x 3 level)", cgd / 120, cb / 120, ct / 120)
  printf "(the intro took %d frames; 120 frames counted in each phase; %d of the drag frames put back\n", cintro, ckept
  printf " the still scene the renderer kept and drew only what moves over it)\n"
}
function row(name, g, b, t) {
  printf "%-40s %9.2f M %9.2f M %9.2f M %9.2f %9.2f\n", name, g / 1e6, b / 1e6, t / 1e6, g / b, g / t
}'
