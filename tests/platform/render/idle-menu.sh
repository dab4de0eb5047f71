#!/usr/bin/env bash
# A menu that sits still must cost next to nothing: in the real window under Xvfb, the main
# menu reached the way a player reaches it (launch, then the menu with a profile) draws only
# the frames of its opening, not one per frame for as long as it stays up.
# Usage: idle-menu.sh BAIZE
set -euo pipefail
baize="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
export BAIZE_REPORT_FRAMES=1
if [ -n "${BAIZE_SANITIZED:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
fi
run() {  # run SECONDS: the launch scene and what follows it, for SECONDS of game time
  xvfb-run -a -n $((200 + $$ % 700)) -s "-screen 0 1280x720x24" \
    "$baize" --data-dir "$out/data" --scene Launch --screenshot "$out/shot.png" --screenshot-after "$1" 2>&1
}
run 1 > "$out/first.log"   # the first launch makes the profile
run 6 > "$out/menu.log"
line="$(grep -E '^frames drawn [0-9]+ of [0-9]+$' "$out/menu.log" || true)"
[ -n "$line" ] || { echo "no frame report"; cat "$out/menu.log"; exit 1; }
read -r _ _ drawn _ presented <<< "$line"
echo "$line"
# Six seconds at up to 60 frames a second (fewer on a loaded machine); the launch, the fade and
# the opening pop-up draw a dozen or so.
if [ "$presented" -lt 60 ] || [ $((drawn * 2)) -gt "$presented" ]; then
  echo "the still menu kept drawing: $drawn of $presented frames"
  exit 1
fi
