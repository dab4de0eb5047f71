#!/usr/bin/env bash
# bash -n on every .sh file under scripts/, tests/ and tools/; names each one that fails.
set -uo pipefail
cd "$1"
status=0 count=0
while IFS= read -r -d '' f; do
  count=$((count + 1))
  bash -n "$f" || { echo "does not parse: $f"; status=1; }
done < <(find scripts tests tools -name '*.sh' -print0)
[ "$count" -gt 0 ] || { echo "no scripts found under $1"; exit 1; }
echo "$count scripts parse"
exit $status
