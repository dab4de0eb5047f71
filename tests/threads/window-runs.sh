#!/usr/bin/env bash
# The real window under Xvfb on a first launch, the main menu, the shop and an autoplay match,
# each saved as a screenshot; any ThreadSanitizer report fails the run and is shown.
# Usage: window-runs.sh BAIZE WORK_DIR
set -uo pipefail
baize="$1" work="$2"
rm -rf "$work" && mkdir -p "$work"
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
status=0
run() {  # run NAME SECONDS ARGS...
  local name="$1" after="$2"
  shift 2
  xvfb-run -a -n $((200 + $$ % 700)) -s "-screen 0 1280x720x24" \
    "$baize" --data-dir "$work/data" --screenshot "$work/$name.png" --screenshot-after "$after" \
    "$@" >"$work/$name.log" 2>&1
  local rc=$?
  if [ "$rc" != 0 ] || grep -q "WARNING: ThreadSanitizer" "$work/$name.log"; then
    echo "== $name: exit $rc"
    cat "$work/$name.log"
    status=1
  else
    echo "$name: clean"
  fi
}
run first_launch 2 --scene Launch
run main_menu 2 --scene MainMenu
run shop 2 --scene Shop
run match 4 --scene Game_Local --autoplay --seed 3
exit $status
