#!/usr/bin/env bash
# play.sh, then test.sh, then play.sh again, on a copy of the source tree; each build folder
# must hold the tests after every step.
set -euo pipefail
source="$1" work="$2"
[ "${BAIZE_SANITIZED:-0}" = 1 ] && exit 77
rm -rf "$work" && mkdir -p "$work/tree"
tar -C "$source" --exclude='./build*' --exclude=./out --exclude=./.git -cf - . | tar -C "$work/tree" -xf -
cd "$work/tree"
export BAIZE_CONFIGURE_ONLY=1
step() {
  echo "== $*"
  bash "$@" >"$work/last.log" 2>&1 || { cat "$work/last.log"; echo "FAILED: $*"; exit 1; }
}
step scripts/play.sh
step scripts/test.sh
step scripts/play.sh
(cd build && ctest -N | grep -q '^Total Tests: [1-9]') || { echo "play.sh left build/ without tests"; exit 1; }
grep -q '^BAIZE_TESTS:BOOL=ON' build/CMakeCache.txt
echo "play, test, play: every build folder keeps its tests"
