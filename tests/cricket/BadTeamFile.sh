#!/usr/bin/env bash
# The game with broken team files (its own assets otherwise): each must be told with its line and
# fault in the log and on the screen (the pop-up's event line), and the player taken back to the
# pool game's main menu; no crash, no hang.
set -uo pipefail
baize="$1" source="$2" work="$3"
rm -rf "$work"; mkdir -p "$work"
fail=0
check() {  # check NAME CONTENT EXPECTED-TEXT
  local name="$1" dir="$work/$1"
  mkdir -p "$dir/assets/data"
  ln -s "$source/assets/art" "$dir/assets/art"
  for f in "$source"/assets/data/*; do [ "$(basename "$f")" = teams.txt ] || ln -s "$f" "$dir/assets/data/"; done
  printf '%b' "$2" > "$dir/assets/data/teams.txt"
  BAIZE_ASSETS="$dir/assets" timeout 60 "$baize" --headless --scene CricketMatch --autoplay --log-events \
    --max-seconds 10 --data-dir "$dir/data" >"$dir/out.log" 2>"$dir/err.log"
  local status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then echo "$name: exit status $status"; fail=1; return; fi
  grep -q -- "$3" "$dir/err.log" || { echo "$name: the log does not say '$3'"; cat "$dir/err.log"; fail=1; }
  grep -q -- "^popup: THE TEAMS CANNOT BE READ | .*$3" "$dir/out.log" ||
    { echo "$name: the screen does not say '$3'"; cat "$dir/out.log"; fail=1; }
  grep -q '^scene: MainMenu$' "$dir/out.log" || { echo "$name: not back at the pool main menu"; fail=1; }
  grep -q '^innings:' "$dir/out.log" && { echo "$name: an innings was played without teams"; fail=1; }
  echo "$name: told and back at the main menu"
}
two='A.One\nB.Two\n'
check colour "#Northland\nJersey-200,30\n$two" 'team file line 2: "Jersey-" needs three whole numbers'
check skill "#Northland\nSkill-\n$two" 'team file line 2: "Skill-" needs a whole number'
check lowskill "#Northland\nSkill-0\n$two" 'team file line 2: skill 0 is outside 1-100'
check shortname "#NO\n$two" 'team file line 1: the team name "NO" is too short'
check players "#Northland\nA.One\n" 'team file line 1: team "Northland" has 1 player(s)'
check count "#Northland\n$two" 'the file holds 1 team(s); the game needs 14'
exit $fail
