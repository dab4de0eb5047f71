#!/usr/bin/env bash
# The window's four running costs, measured the same way each time under Xvfb with Mesa's
# software renderer (1280x720): CPU seconds per frame during an autoplay match at the 60 fps cap,
# the frame rate of that match with the whole run pinned to two cores, process start to first
# frame presented, and peak resident memory. The match's figures count from its first frame
# (BAIZE_REPORT_FRAMES), so the start-up does not water them down. The machine's load shows in
# the absolute figures: compare runs made back to back.
# Usage: scripts/measure-window.sh [BAIZE] [SECONDS]   (default build/baize, 20 s of match)
set -euo pipefail
baize="$(realpath "${1:-build/baize}")"
seconds="${2:-20}"
out="$(mktemp -d)"
display=":$((300 + $$ % 600))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$out"' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" > /dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
export BAIZE_REPORT_FRAMES=1 BAIZE_REPORT_FIRST_FRAME=1

# match PREFIX...: one autoplay match of $seconds of game clock; prints
# "cpu_per_frame fps slowest_second rss_kib", the first three counted from the first frame on.
match() {
  "$@" /usr/bin/time -f 'time %U %S %M' "$baize" --data-dir "$out/data" --scene Game_Local \
    --autoplay --seed 5 --max-seconds "$seconds" > "$out/match.log" 2>&1 || true
  awk '
    /^play [0-9]+ frames in/ { fps = $7; slowest = $11; cpu = $13 }
    /^time / { rss = $4 }
    END { printf "%s %s %s %s\n", cpu, fps, slowest, rss }' "$out/match.log"
}

# The first run makes the profile; the measured ones start as a player's second launch does.
"$baize" --data-dir "$out/data" --scene Launch --max-seconds 1 > /dev/null 2>&1 || true

read -r cpu _ _ rss <<< "$(match)"
echo "cpu seconds per frame (60 fps cap): $cpu"
read -r _ fps slowest _ <<< "$(match taskset -c 0,1)"
echo "frame rate on 2 cores: $fps (slowest whole second: $slowest frames)"
echo "peak resident memory (match): $((rss / 1024)) MiB"

# Start to first frame: the launch screen. Mesa keeps compiled shaders in its cache: the first
# start here has a cache of its own, empty, the next three share it and the fastest is kept.
launch() {
  local start first
  start=$(date +%s.%N)
  MESA_SHADER_CACHE_DIR="$out/mesa-cache" "$baize" --data-dir "$out/data" --scene Launch \
    --max-seconds 0.5 > "$out/launch.log" 2>&1 || true
  first=$(awk '/^first frame presented at/ { print $5 }' "$out/launch.log")
  echo "$first - $start" | bc
}
cold=$(launch)
best=""
for _ in 1 2 3; do
  t=$(launch)
  if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
done
printf "start to first frame: %.3f s (%.3f s with an empty shader cache)\n" "$best" "$cold"
