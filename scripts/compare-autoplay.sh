#!/usr/bin/env bash
# Plays the same headless autoplay matches with two builds of the game and compares their event
# logs line by line, down to the digest of the final ball positions: a change meant to keep the
# game's behaviour must leave every log as it was. The "shot:" lines are left out, so a build that
# writes them compares with one that did not.
# Usage: scripts/compare-autoplay.sh BEFORE AFTER [SEEDS]
#   BEFORE, AFTER  two builds of the game (for example a copy of build/baize made before the change)
#   SEEDS          how many seeds, from 1 (default 20)
set -uo pipefail
before="${1:?usage: compare-autoplay.sh BEFORE AFTER [SEEDS]}"
after="${2:?usage: compare-autoplay.sh BEFORE AFTER [SEEDS]}"
seeds="${3:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

play() {  # play BUILD SEED LOG
  "$1" --headless --scene Game_Local --autoplay --seed "$2" --log-events --max-seconds 3600 \
    --data-dir "$work/data-$(basename "$3")" 2>/dev/null | grep -v '^shot: ' >"$3"
}

differ=0
for seed in $(seq 1 "$seeds"); do
  play "$before" "$seed" "$work/before-$seed.log" &
  play "$after" "$seed" "$work/after-$seed.log" &
  wait
  if diff -q "$work/before-$seed.log" "$work/after-$seed.log" >/dev/null; then
    echo "seed $seed: same match ($(wc -l <"$work/after-$seed.log") lines, $(grep '^balls: ' "$work/after-$seed.log"))"
  else
    echo "seed $seed: the matches differ"
    diff "$work/before-$seed.log" "$work/after-$seed.log" | head -5
    differ=$((differ + 1))
  fi
done
if ((differ > 0)); then
  echo "$differ of $seeds seeds told a different match"
  exit 1
fi
echo "all $seeds seeds told the same matches"
