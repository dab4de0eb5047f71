#!/bin/bash
# Fails on a circle of includes inside one folder of the game: a class (its header and its
# source) including, directly or through others of the folder, a header of a class that includes
# its own. Who tells whom goes one way; the other way is an interface or a message. The classes
# on each circle are listed.
#   CheckCycles.sh ROOT FOLDER...   checks ROOT/src/FOLDER for each FOLDER
set -u
root=${1:?usage: CheckCycles.sh ROOT FOLDER...}
shift
failures=0
for folder in "$@"; do
  dir="$root/src/$folder"
  [ -d "$dir" ] || { echo "no folder $dir"; failures=$((failures + 1)); continue; }
  # One line "class included" per include of the folder's own headers, and "class class" for
  # every class, so that tsort knows them all.
  edges=$(
    for file in "$dir"/*.h "$dir"/*.cpp; do
      [ -f "$file" ] || continue
      from=$(basename "${file%.*}")
      echo "$from $from"
      sed -nE "s@^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$folder/([A-Za-z0-9_]+)\\.h\".*@\\1@p" \
        "$file" | while read -r to; do [ "$to" = "$from" ] || echo "$from $to"; done
    done
  )
  if ! loops=$(tsort <<< "$edges" 2>&1 >/dev/null) || [ -n "$loops" ]; then
    # tsort names each circle it breaks on the lines after "input contains a loop".
    awk -v folder="src/$folder" '
      /input contains a loop/ { if (circle != "") print folder ": a circle of includes: " circle; circle = ""; next }
      { sub(/^tsort: /, ""); circle = circle == "" ? $0 : circle " -> " $0 }
      END { if (circle != "") print folder ": a circle of includes: " circle }' <<< "$loops" | sort -u
    failures=$((failures + 1))
  fi
done
if ((failures > 0)); then
  echo "$failures folder(s) with a circle of includes"
  exit 1
fi
echo "cycles: no circle of includes in src/$*"
