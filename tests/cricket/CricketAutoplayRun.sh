#!/usr/bin/env bash
# One headless autoplay innings: it must end by itself (status 0, not the time bound's 3), and its
# event log must hold together: one result, ended by the target, the wickets or the overs, its
# runs the sum of the balls' runs, a win exactly when the runs pass the target.
set -uo pipefail
baize="$1" seed="$2" work="$3"
mkdir -p "$work"
log="$work/seed-$seed.log" dir="$work/data-$seed"
rm -rf "$dir"
"$baize" --headless --scene CricketMatch --autoplay --seed "$seed" --log-events --max-seconds 900 \
  --data-dir "$dir" >"$log"
status=$?
[ "$status" -eq 0 ] || { echo "seed $seed: baize exited with status $status (3 is the time bound)"; tail -5 "$log"; exit 1; }
awk -v seed="$seed" -F' [|] ' '
  /^innings: / { innings++ }
  /^ball: / { balls++; sub(/^\+/, "", $4); runs += $4; last = $5 }
  /^result: / {
    results++; split($2, score, "/"); total = score[1]; wickets = score[2]
    target = $3; sub(/^target /, "", target); how = $5; sub(/^by /, "", how); outcome = $1; sub(/^result: /, "", outcome)
  }
  END {
    bad = ""
    if (innings != 1) bad = bad " innings lines: " innings
    if (results != 1) bad = bad " result lines: " results
    if (how != "target" && how != "wickets" && how != "overs") bad = bad " ended by \"" how "\""
    if (runs != total + 0) bad = bad " balls add up to " runs ", the score is " total
    if ((total + 0 > target + 0) != (outcome == "won")) bad = bad " " outcome " with " total " for a target of " target
    if (how == "overs" && balls != 24) bad = bad " the overs ran out after " balls " balls"
    if (how == "wickets" && wickets + 0 < 10) bad = bad " all out with " wickets " wickets"
    if (bad != "") { print "seed " seed ":" bad; exit 1 }
    print "seed " seed ": " outcome " " total "/" wickets " (target " target ") in " balls " balls, by " how
  }' "$log"
