#!/usr/bin/env bash
# The relay service's settings file names every setting the relay has (each new option gets its
# line, commented out at its default), no key the relay does not know, and for a commented-out
# key the default `baize-relay --help` gives.
set -uo pipefail
relay="$1" conf="$2"
help="$("$relay" --help)" || { echo "baize-relay --help failed"; exit 1; }
# "  --max-peers INT:INT in [1 - 4095]=2048" -> "max-peers 2048"; no default -> "redis -".
options="$(printf '%s\n' "$help" | awk '/^  --/ {
  name = substr($1, 3); default = "-"
  if (match($0, /=[^ ]+/) && index($1, "=") == 0) default = substr($0, RSTART + 1, RLENGTH - 1)
  print name, default }' | grep -v -E '^(help|version|config|run-seconds) ')"
# "# max-peers = 2048" and "max-peers = 2048" -> "max-peers 2048 commented|set"
keys="$(sed -n -E 's/^(#[[:space:]]*)?([a-z][a-z0-9-]*)[[:space:]]*=[[:space:]]*"?([^"]*)"?[[:space:]]*$/\2 \3 \1/p' "$conf" |
  awk '{ print $1, $2, ($3 == "" ? "set" : "commented") }')"
failures=0
while read -r name default; do
  line="$(printf '%s\n' "$keys" | awk -v k="$name" '$1 == k')"
  if [ -z "$line" ]; then
    echo "$conf has no line for the relay's --$name: add '# $name = $default' with what it does"
    failures=$((failures + 1))
  elif [ "$default" != - ] && [ "$(echo "$line" | awk '{print $3}')" = commented ] &&
    [ "$(echo "$line" | awk '{print $2}')" != "$default" ]; then
    echo "$conf: '$name' is commented out at $(echo "$line" | awk '{print $2}'), but its default is $default"
    failures=$((failures + 1))
  fi
done <<<"$options"
while read -r name _; do
  [ -z "$name" ] && continue
  printf '%s\n' "$options" | awk -v k="$name" '$1 == k {found = 1} END {exit !found}' ||
    { echo "$conf names '$name', which the relay does not have"; failures=$((failures + 1)); }
done <<<"$keys"
[ "$failures" -eq 0 ] || exit 1
echo "the settings file names each of the relay's $(printf '%s\n' "$options" | wc -l) settings"
