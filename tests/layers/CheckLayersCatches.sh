#!/bin/bash
# The layer check itself: on a small tree with one fault of each kind beside allowed includes, it
# must fail and name exactly the faulty lines.
set -u
check=${1:?usage: CheckLayersCatches.sh CheckLayers.sh}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() {
  mkdir -p "$(dirname "$tree/$1")"
  printf '%s\n' "${@:2}" > "$tree/$1"
}
put src/match/Up.cpp '#include "match/Ball.h"' '#include "profile/Prefs.h"' '#include "screens/GameUI.h"'
put src/players/Sdl.h '#pragma once' '#include <SDL.h>' '#include <vector>'
put src/network/Side.cpp '#include "screens/Toast.h"' '#include "cricket/Team.h"'
put src/platform/core/Down.cpp '#include <spdlog/spdlog.h>' '#include "match/Turn.h"'
put src/app/Cli.cpp '#include <CLI/CLI.hpp>' '#include "scenes/SceneList.h"'
put src/screens/Cli.cpp '#include <CLI/CLI.hpp>'
put src/screens/Font.cpp '#include FT_FREETYPE_H' '  #  include   <bullet/btBulletDynamicsCommon.h>'
put tools/relay/Relay.cpp '#include <enet/enet.h>' '#include <hiredis/hiredis.h>' '#include <sqlite3.h>' \
  '#include <CLI/CLI.hpp>'
put tools/probe/Probe.cpp '#include "match/TableBody.h"' '#include <enet/enet.h>'

output=$(bash "$check" "$tree")
status=$?
expected=(
  "src/match/Up.cpp:3: match/ may not include screens/"
  "src/players/Sdl.h:2: library header <SDL.h>"
  "src/network/Side.cpp:2: network/ may not include cricket/"
  "src/platform/core/Down.cpp:2: the engine layer includes game code"
  "src/screens/Cli.cpp:1: library header <CLI/CLI.hpp>"
  "src/screens/Font.cpp:1: library header <FT_FREETYPE_H>"
  "src/screens/Font.cpp:2: library header <bullet/btBulletDynamicsCommon.h>"
  "tools/relay/Relay.cpp:3: library header <sqlite3.h>"
  "tools/probe/Probe.cpp:2: library header <enet/enet.h>"
)
ok=1
((status != 0)) || { echo "the check passed a tree with faults"; ok=0; }
for line in "${expected[@]}"; do
  grep -qF "$line" <<< "$output" || { echo "not reported: $line"; ok=0; }
done
reported=$(grep -c '^src/\|^tools/' <<< "$output")
((reported == ${#expected[@]})) || { echo "reported $reported lines, expected ${#expected[@]}"; ok=0; }
((ok)) || { echo "--- the check said:"; echo "$output"; exit 1; }
echo "the layer check names every fault of the sample tree and nothing else"
