#!/usr/bin/env bash
# One headless autoplay match: it must end by itself (status 0, not the time bound's 3) and its
# event log must pass the checker. With "repeat" as the fifth argument the match is played twice
# instead, the first time on an empty data folder (which makes the first profile) and the second
# on the folder the first left behind, and both logs must be identical, down to the digest of the
# final ball positions. A sixth argument names the computer's level for both sides (--ai-level).
set -uo pipefail
baize="$1" check="$2" seed="$3" work="$4" mode="${5:-check}" level="${6:-}"
levelFlags=()
[ -n "$level" ] && levelFlags=(--ai-level "$level")
mkdir -p "$work"
dir="$work/data-$seed"
rm -rf "$dir"
play() {
  local log="$work/seed-$seed-$1.log"
  "$baize" --headless --scene Game_Local --autoplay --seed "$seed" --log-events --max-seconds 3600 \
    --data-dir "$dir" "${levelFlags[@]}" >"$log"
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "seed $seed: baize exited with status $status (3 is the time bound)"; tail -5 "$log"; return 1
  fi
}
play a || exit 1
if [ "$mode" = repeat ]; then
  play b || exit 1
  grep -q '^balls: ' "$work/seed-$seed-a.log" ||
    { echo "seed $seed: the match did not end with the digest of the ball positions"; exit 1; }
  diff -u "$work/seed-$seed-a.log" "$work/seed-$seed-b.log" >/dev/null ||
    { echo "seed $seed: two runs told different matches"; diff "$work/seed-$seed-a.log" "$work/seed-$seed-b.log" | head; exit 1; }
  echo "seed $seed: both runs told the same match ($(wc -l <"$work/seed-$seed-a.log") lines)"
  exit 0
fi
"$check" "$work/seed-$seed-a.log" || { echo "seed $seed: the log breaks the rules above"; exit 1; }
echo "seed $seed: $(grep -c "'s turn." "$work/seed-$seed-a.log") turns, $(grep '^popup:' "$work/seed-$seed-a.log")"
