#!/usr/bin/env bash
# The window's running costs, measured the same way each time under Xvfb with Mesa's software
# renderer (1280x720), beside the floors they are measured against, all in one run:
# - an autoplay pool match (seed 5) of SECONDS of game clock at the 60 fps cap, the game pinned
#   to two cores and Xvfb to a core of its own: its frame rate, slowest whole second, 99.9th
#   percentile and longest frame time, CPU seconds per frame and per drawn frame, and peak
#   resident memory, all counted from its first frame (BAIZE_REPORT_FRAMES);
# - the cricket innings (seed 5) the same way, its CPU per drawn frame beside the pool match's;
# - process start to first frame presented of the launch screen (Mesa's shader cache warm, and
#   once empty), beside a bare SDL window that clears and swaps, with the game's GL 3.3 core
#   context and with the lighter ES 2 and compatibility contexts;
# - the memory floor: a bare window drawing one textured quad.
# Every run but the first few starts with the game's pictures already kept in its data folder.
# The machine's load shows in the absolute figures (the load average is printed beside them):
# compare runs made back to back.
# Usage: scripts/measure-window.sh [BAIZE] [SECONDS]   (default build/baize, 60 s of match)
# GAME_CORES (two, as "0,1") and XVFB_CORE (one) choose the cores; by default the three whose
# last second held the least work at normal priority (builds run under nice, and a measurement
# of someone else's at normal priority on the same cores would share them with this one).
# BARE_WINDOW names the floor program (default bench_bare_window beside BAIZE's bench/ folder).
set -euo pipefail
baize="$(realpath "${1:-build/baize}")"
seconds="${2:-60}"
# The cores by the time they spent on work that is not niced (user, system, interrupts) over one
# second, least first.
quiet_cores() {
  local before after
  before="$(grep '^cpu[0-9]' /proc/stat)"
  sleep 1
  after="$(grep '^cpu[0-9]' /proc/stat)"
  paste <(echo "$before") <(echo "$after") | awk '{
    m = NF / 2   # where the second sample begins (its name included)
    busy = ($(m + 2) - $2) + ($(m + 4) - $4) + ($(m + 7) - $7) + ($(m + 8) - $8)
    print busy, substr($1, 4) }' | sort -n | awk '{ print $2 }'
}
if [ -z "${GAME_CORES:-}" ] || [ -z "${XVFB_CORE:-}" ]; then
  mapfile -t quiet < <(quiet_cores)
fi
game_cores="${GAME_CORES:-${quiet[0]:-0},${quiet[1]:-1}}"
xvfb_core="${XVFB_CORE:-${quiet[2]:-2}}"
bare="${BARE_WINDOW:-$(dirname "$baize")/bench/bench_bare_window}"
out="$(mktemp -d)"
display=":$((300 + $$ % 600))"
taskset -c "$xvfb_core" Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$out"' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" > /dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
export BAIZE_REPORT_FRAMES=1 BAIZE_REPORT_FIRST_FRAME=1
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load average at the start: $(load); game on cores $game_cores, Xvfb on core $xvfb_core"

# play SCENE: one autoplay run of $seconds of game clock, pinned; prints "fps slowest p999
# longest cpu_per_frame drawn cpu_per_drawn rss_kib", the frame figures counted from the first
# frame on.
play() {
  taskset -c "$game_cores" /usr/bin/time -f 'time %U %S %M' "$baize" --data-dir "$out/data" \
    --scene "$1" --autoplay --seed 5 --max-seconds "$seconds" > "$out/play.log" 2>&1 || true
  awk '
    /^play [0-9]+ frames in/ {
      fps = $7; slowest = $11; cpu = $13; p999 = $20; longest = $23; drawn = $25; per = $27 }
    /^time / { rss = $4 }
    END { printf "%s %s %s %s %s %s %s %s\n", fps, slowest, p999, longest, cpu, drawn, per, rss }
  ' "$out/play.log"
}

# The first runs make the profile and the pictures the game keeps once made (as Mesa keeps its
# compiled shaders); the measured ones start as a player's later launches do.
"$baize" --data-dir "$out/data" --scene Launch --max-seconds 1 > /dev/null 2>&1 || true
for scene in Game_Local CricketMatch; do
  "$baize" --data-dir "$out/data" --scene "$scene" --autoplay --seed 5 --max-seconds "$seconds" \
    > /dev/null 2>&1 || true
done

read -r fps slowest p999 longest cpu drawn pool_per rss <<< "$(play Game_Local)"
echo "pool match, $seconds s on 2 cores: $fps fps, slowest whole second $slowest frames," \
  "p99.9 frame $p999 ms (longest $longest ms) [load $(load)]"
echo "  cpu seconds per frame $cpu, per drawn frame $pool_per ($drawn drawn)"
echo "  peak resident memory $((rss / 1024)) MiB"
pool_rss=$rss

read -r fps slowest p999 longest cpu drawn per rss <<< "$(play CricketMatch)"
echo "cricket innings, $seconds s on 2 cores: $fps fps, slowest whole second $slowest frames," \
  "p99.9 frame $p999 ms (longest $longest ms) [load $(load)]"
printf "  cpu seconds per drawn frame %s (%s drawn): %.2fx the pool match's\n" "$per" "$drawn" \
  "$(echo "$per / $pool_per" | bc -l)"
echo "  peak resident memory $((rss / 1024)) MiB ($(((rss - pool_rss) / 1024)) MiB more than the pool match)"

# first PROGRAM...: start to first frame presented, in seconds, with the shared shader cache.
first() {
  local start at
  start=$(date +%s.%N)
  MESA_SHADER_CACHE_DIR="$out/mesa-cache" taskset -c "$game_cores" "$@" > "$out/first.log" 2>&1 || true
  at=$(awk '/^first frame presented at/ { print $5 }' "$out/first.log")
  echo "$at - $start" | bc
}
# best N PROGRAM...: the fastest of N starts.
best() {
  local n=$1 b="" t
  shift
  for _ in $(seq "$n"); do
    t=$(first "$@")
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
  done
  echo "$b"
}
# Mesa keeps compiled shaders in its cache: the first start here has a cache of its own, empty,
# the next ones share it and the fastest is kept.
launch=(env "$baize" --data-dir "$out/data" --scene Launch --max-seconds 0.5)
cold=$(first "${launch[@]}")
game=$(best 3 "${launch[@]}")
printf "launch to first frame: %.3f s (%.3f s with an empty shader cache) [load %s]\n" "$game" \
  "$cold" "$(load)"
if [ -x "$bare" ]; then
  for context in core33 es2 compat; do
    printf "  bare window, %s context, clear and swap: %.3f s\n" "$context" \
      "$(best 3 "$bare" "$context" clear 0.2)"
  done
  taskset -c "$game_cores" /usr/bin/time -f 'time %U %S %M' "$bare" core33 quad 1 > "$out/bare.log" 2>&1
  floor=$(awk '/^time / { print $4 }' "$out/bare.log")
  echo "memory floor: a bare window drawing one textured quad $((floor / 1024)) MiB;" \
    "the pool match $(((pool_rss - floor) / 1024)) MiB above it"
else
  echo "(no $bare: the floors are not measured)"
fi
echo "load average at the end: $(load)"
