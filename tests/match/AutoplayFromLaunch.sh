#!/usr/bin/env bash
# Headless autoplay from a fresh data folder, with no --scene: the run goes through the first
# launch (the computer keeps the name the profile editor offers), then the main menu, to a
# match it plays to the end by itself (status 0, not the time bound's 3).
set -uo pipefail
baize="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
log="$work/run.log"
"$baize" --headless --autoplay --seed 5 --log-events --max-seconds 3600 --data-dir "$work/data" >"$log"
status=$?
[ "$status" -eq 0 ] || { echo "baize exited with status $status (3 is the time bound)"; tail -5 "$log"; exit 1; }
for line in 'scene: EditProfile' 'scene: MainMenu' 'scene: Game_Local'; do
  grep -qx "$line" "$log" || { echo "the run never showed '$line'"; grep '^scene' "$log"; exit 1; }
done
grep -q ' wins!$' "$log" || { echo "the match found no winner"; tail -5 "$log"; exit 1; }
grep -q '^balls: ' "$log" || { echo "the match did not end with the digest of the ball positions"; exit 1; }
echo "from a fresh folder: $(grep -c '^scene' "$log") scenes, one match to the end"
