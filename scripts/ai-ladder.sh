#!/usr/bin/env bash
# The computer's levels played against each other headless: pro against beginner, club against
# beginner and pro against club, the sides swapped from one match to the next (player 1 breaks),
# each match its own seed. Prints the table of win rates, each level's keep-the-table rate (shots
# after the break that pot a ball without a foul, safeties included) and foul rate, the wins made
# in one visit of at least eight shots, each level's fouls by kind, and the wall time of a
# decision per level (median and worst) on this machine, with its cores.
# Usage: scripts/ai-ladder.sh [MATCHES] [BAIZE] [JOBS]
#   MATCHES  matches per pairing (default 200)
#   BAIZE    the game (default build/baize)
#   JOBS     matches played at once (default 2)
# Each match is bounded: an hour of game clock (--max-seconds) and five minutes of wall time.
# AI_LADDER_KEEP=DIR keeps every match's log and the tables' inputs in DIR (an empty folder).
# AI_LADDER_PIN=CPUS runs every match on those cores only (taskset), e.g. 0,1 for two cores.
# AI_LADDER_PAIRINGS="pro beginner" plays only those pairings (pairs of levels, comma between).
set -uo pipefail
cd "$(dirname "$0")/.."
matches="${1:-200}"
baize="$(realpath "${2:-build/baize}")"
jobs="${3:-2}"
work="${AI_LADDER_KEEP:-$(mktemp -d)}"
trap '[ -n "${AI_LADDER_KEEP:-}" ] || rm -rf "$work"' EXIT

# play A B SEED: A stands in for the profile (player 1), B is the computer opponent ("BOT").
play() {
  local a=$1 b=$2 seed=$3 out="$work/$1-$2-$3"
  local pin=()
  [ -n "${AI_LADDER_PIN:-}" ] && pin=(taskset -c "$AI_LADDER_PIN")
  BAIZE_REPORT_DECISIONS=1 timeout 300 "${pin[@]}" "$baize" --headless --scene Game_Local --autoplay \
    --autoplay-level "$a" --ai-level "$b" --seed "$seed" --log-events --max-seconds 3600 \
    --data-dir "$out.data" >"$out.log" 2>"$out.err"
  rm -rf "$out.data"
}
export -f play
export baize work

pairings=("pro beginner" "club beginner" "pro club")
if [ -n "${AI_LADDER_PAIRINGS:-}" ]; then
  IFS=, read -r -a pairings <<<"$AI_LADDER_PAIRINGS"
fi
for pairing in "${pairings[@]}"; do
  read -r x y <<<"$pairing"
  for i in $(seq 1 "$matches"); do
    if ((i % 2)); then echo "$x $y $i"; else echo "$y $x $i"; fi
  done
done | xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1" "$2"'

# One line per match: LEVEL1 LEVEL2 WINNER(1, 2 or 0) and per side: shots kept fouls
# last-visit-length; the winner's last visit is its run to the win. And into fouls.txt, one line
# per foul after the break: the level that made it and its kind, from the rules' message.
: >"$work/fouls.txt"
for log in "$work"/*.log; do
  name="$(basename "$log" .log)"
  IFS=- read -r a b _ <<<"$name"
  awk -v a="$a" -v b="$b" -v foulsFile="$work/fouls.txt" '
    /^shot: / {
      split(substr($0, 7), f, " \\| ")
      side = (f[1] == "BOT") ? 2 : 1
      n++
      fouler = ""
      if (n > 1) {
        shots[side]++
        if (f[3] == "foul") { fouls[side]++; fouler = (side == 2) ? b : a }
        else if (f[2] != "potted 0") kept[side]++
      }
      visit = (side == last) ? visit + 1 : 1
      last = side
    }
    fouler != "" && /^toast: / {
      kind = ""
      if ($0 ~ /potted the cue ball/) kind = "scratch"
      else if ($0 ~ /failed to hit/) kind = "wrong"
      else if ($0 ~ /No ball hit the rails/) kind = "norail"
      else if ($0 ~ /did not strike/) kind = "nocontact"
      if (kind != "") { print fouler, kind >>foulsFile; fouler = "" }
    }
    /^toast: .* wins!$/ { winner = ($2 == "BOT") ? 2 : 1 }
    END {
      if (!winner) winner = 0
      run = (winner && last == winner) ? visit : 0
      printf "%s %s %d %d %d %d %d %d %d %d\n", a, b, winner, shots[1] + 0, kept[1] + 0,
             fouls[1] + 0, shots[2] + 0, kept[2] + 0, fouls[2] + 0, run
    }' "$log"
done >"$work/matches.txt"
cat "$work"/*.err | awk '/decision: / { split($0, f, " \\| "); sub(/.*decision: /, "", f[1]);
  sub(/seconds /, "", f[3]); print f[1], f[3] }' >"$work/decisions.txt"

cores="$(nproc) cores"
[ -n "${AI_LADDER_PIN:-}" ] && cores="cores $AI_LADDER_PIN of $(nproc), $jobs matches at once"
echo "ai ladder: $matches matches per pairing, sides alternated, on $cores" \
  "($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'))"
echo
echo "| pairing | matches | first wins | second wins | unfinished |"
echo "|---|---|---|---|---|"
for pairing in "${pairings[@]}"; do
  read -r x y <<<"$pairing"
  awk -v x="$x" -v y="$y" '
    ($1 == x && $2 == y) || ($1 == y && $2 == x) {
      m++
      if ($3 == 0) u++
      else if (($3 == 1 && $1 == x) || ($3 == 2 && $2 == x)) wx++
      else wy++
    }
    END { printf "| %s v %s | %d | %s %.1f %% | %s %.1f %% | %d |\n", x, y, m, x, 100 * wx / (m ? m : 1),
          y, 100 * wy / (m ? m : 1), u }' "$work/matches.txt"
done
echo
echo "| level | shots after the break | keep the table | fouls | wins | won in one visit of 8+ shots | decision median | decision worst |"
echo "|---|---|---|---|---|---|---|---|"
for level in pro club beginner; do
  stats="$(awk -v l="$level" '
    {
      for (side = 1; side <= 2; side++) {
        if ($side != l) continue
        s += $(4 + 3 * (side - 1)); k += $(5 + 3 * (side - 1)); f += $(6 + 3 * (side - 1))
        if ($3 == side) { w++; if ($10 >= 8) one++ }
      }
    }
    END { printf "%d %.1f %.1f %d %d %.1f", s, 100 * k / (s ? s : 1), 100 * f / (s ? s : 1), w,
          one, 100 * one / (w ? w : 1) }' "$work/matches.txt")"
  read -r s k f w one onep <<<"$stats"
  times="$(awk -v l="$level" '$1 == l { print $2 }' "$work/decisions.txt" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR) printf "%.3f s|%.3f s", v[int((NR + 1) / 2)], v[NR]; else printf "no search|no search" }')"
  echo "| $level | $s | $k % | $f % | $w | $one ($onep %) | ${times%%|*} | ${times##*|} |"
done
echo
echo "| level | fouls: scratch | wrong ball first | no rail after contact | no ball hit |"
echo "|---|---|---|---|---|"
for level in pro club beginner; do
  awk -v l="$level" '$1 == l { c[$2]++ }
    END { printf "| %s | %d | %d | %d | %d |\n", l, c["scratch"], c["wrong"], c["norail"], c["nocontact"] }' \
    "$work/fouls.txt"
done
echo
echo "| level, against | shots after the break | keep the table | fouls | wins | won in one visit of 8+ shots |"
echo "|---|---|---|---|---|---|"
for pairing in "${pairings[@]}"; do
  read -r x y <<<"$pairing"
  for level in "$x" "$y"; do
    other="$y"; [ "$level" = "$y" ] && other="$x"
    awk -v l="$level" -v o="$other" '
      ($1 == l && $2 == o) || ($1 == o && $2 == l) {
        for (side = 1; side <= 2; side++) {
          if ($side != l) continue
          s += $(4 + 3 * (side - 1)); k += $(5 + 3 * (side - 1)); f += $(6 + 3 * (side - 1))
          if ($3 == side) { w++; if ($10 >= 8) one++ }
        }
      }
      END { printf "| %s v %s | %d | %.1f %% | %.1f %% | %d | %d (%.1f %%) |\n", l, o, s,
            100 * k / (s ? s : 1), 100 * f / (s ? s : 1), w, one, 100 * one / (w ? w : 1) }' \
      "$work/matches.txt"
  done
done
