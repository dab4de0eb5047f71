#!/usr/bin/env bash
# A screenshot that cannot be written (its folder does not exist) ends the run with status 4 and
# the reason, instead of a silent success.
set -uo pipefail
baize="$1" work="$2"
rm -rf "$work" && mkdir -p "$work"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
[ -n "${BAIZE_SANITIZED:-}" ] && export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
xvfb-run -a -n $((200 + $$ % 700)) -s "-screen 0 640x360x24" \
  "$baize" --scene Launch --data-dir "$work/data" --size 640x360 --screenshot-after 0 \
  --screenshot "$work/no-such-folder/shot.png" >"$work/run.log" 2>&1
status=$?
if [ "$status" != 4 ] || ! grep -q "no-such-folder/shot.png: No such file or directory" "$work/run.log"; then
  echo "exit status $status (want 4), log:"; cat "$work/run.log"; exit 1
fi
echo "a screenshot that cannot be written: status 4 and the reason"
