#!/bin/bash
# Fails on an include that breaks the one-way order of the game's folders or reaches a library
# header from outside the engine layer. Every offending line is listed as file:line: reason.
#   CheckLayers.sh ROOT      checks ROOT/src and ROOT/tools
set -u
root=${1:?usage: CheckLayers.sh ROOT}

# The game's folders from the bottom up; a folder may include its own headers and those of the
# folders below it. network and cricket stand side by side: neither includes the other.
declare -A rank=([profile]=1 [match]=2 [players]=3 [screens]=4 [network]=5 [cricket]=5
  [scenes]=6 [app]=7)

# Library headers, by the paths they are included with. Only src/platform may include them.
library='^(SDL|GL/|GLES|epoxy/|bullet/|bt[A-Z]|Bullet(Collision|Dynamics|SoftBody)/|LinearMath/|enet/|sqlite3|curl/|librsvg/|rsvg|cairo|glib|gio/|gdk-pixbuf/|ft2build\.h|freetype/|FT_|nlohmann/|spdlog/|fmt/|CLI/|hiredis/|sodium|glm/)'
# What some places outside the engine layer may include all the same.
allowed_in() {
  case "$1" in
    src/app/*) [[ $2 =~ ^CLI/ ]] ;;
    tools/relay/*) [[ $2 =~ ^(enet/|hiredis/|CLI/|sodium) ]] ;;
    tools/icons/*) [[ $2 =~ ^(cairo|librsvg/) ]] ;;  # the build's icon drawer, not game code
    tools/*) [[ $2 =~ ^CLI/ ]] ;;
    *) false ;;
  esac
}

failures=0
fail() {
  echo "$1: $2"
  failures=$((failures + 1))
}

check_file() {
  local file=$1 rel=${1#"$root"/}
  local folder=""
  if [[ $rel =~ ^src/([^/]+)/ ]]; then folder=${BASH_REMATCH[1]}; fi
  local n=0 line target
  while IFS= read -r line; do
    n=$((n + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\<\"]([^\>\"]+)[\>\"] ]] ||
      [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]+(FT_[A-Z_]+) ]] || continue
    target=${BASH_REMATCH[1]}
    if [[ $target =~ $library ]] && [[ $folder != platform ]] && ! allowed_in "$rel" "$target"; then
      fail "$rel:$n" "library header <$target> outside src/platform"
      continue
    fi
    local to=${target%%/*}
    [[ $target == */* ]] || continue
    [[ -n ${rank[$to]:-} ]] || continue
    if [[ $folder == platform ]]; then
      fail "$rel:$n" "the engine layer includes game code ($target)"
    elif [[ -n $folder && -n ${rank[$folder]:-} && $to != "$folder" ]] &&
      ((rank[$to] >= rank[$folder])); then
      fail "$rel:$n" "$folder/ may not include $to/ ($target): $to is not below $folder"
    fi
  done < "$file"
}

while IFS= read -r -d '' file; do
  check_file "$file"
done < <(find "$root/src" "$root/tools" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 2>/dev/null | sort -z)

if ((failures > 0)); then
  echo "$failures include(s) break the layering; a lower folder reaches a higher one only through an interface it owns"
  exit 1
fi
echo "layers: every include of src/ and tools/ keeps to the order"
