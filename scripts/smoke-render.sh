#!/usr/bin/env bash
# Starts the real window under Xvfb with Mesa's software renderer, lets the showcase run for a
# second, saves a screenshot and checks that the cloth and every ball show in their colours.
# Usage: smoke-render.sh BAIZE CHECKER [OUTPUT_DIR]
set -euo pipefail
baize="$1"
check="$2"
out="${3:-$(mktemp -d)}"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
# The X server and GL driver libraries keep allocations until exit; those are not our leaks.
if [ -n "${BAIZE_SANITIZED:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
fi
rm -f "$out/showcase.png" "$out/showcase.report"
# Tests run side by side: start the search for a free display number somewhere of our own.
xvfb-run -a -n $((200 + $$ % 700)) -s "-screen 0 1280x720x24" \
  "$baize" --scene Showcase --data-dir "$out/data" --screenshot "$out/showcase.png" --screenshot-after 1 \
  --screenshot-report "$out/showcase.report" > "$out/showcase.log"
"$check" "$out/showcase.png" "$out/showcase.report"
