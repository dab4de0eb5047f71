#!/usr/bin/env bash
# A data folder the game can read but not write: the second launch finds the profile the first
# one saved (the main menu, not the first-launch profile editor) and tells the player once that
# changes cannot be saved. Root writes anywhere, so the second launch runs as nobody then.
set -uo pipefail
baize="$1" work="$2"
rm -rf "$work" && mkdir -p "$work"
data="$work/data"
"$baize" --headless --data-dir "$data" --max-seconds 1 >/dev/null 2>&1
[ -f "$data/preferences.db" ] || { echo "the first launch saved no store"; exit 1; }
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$work" "$data" && chmod 644 "$data/preferences.db"
  as_reader=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod 555 "$data" && chmod 444 "$data/preferences.db"
  as_reader=()
fi
"${as_reader[@]}" "$baize" --headless --data-dir "$data" --max-seconds 8 --log-events \
  >"$work/run.log" 2>&1
chmod -R u+w "$data"
fail() { echo "$1"; cat "$work/run.log"; exit 1; }
grep -q '^scene: MainMenu$' "$work/run.log" || fail "the saved profile was not found"
grep -q '^scene: EditProfile$' "$work/run.log" && fail "a first launch was shown"
count="$(grep -c '^toast: Changes cannot be saved' "$work/run.log")"
[ "$count" = 1 ] || fail "the player was told $count times that changes cannot be saved"
grep -q 'open for reading only' "$work/run.log" || fail "the log does not give the reason"
grep -q 'preference store .* cannot be read' "$work/run.log" && fail "the log says the profile cannot be read, though it was"
echo "read-only data folder: saved profile kept, player told once"
