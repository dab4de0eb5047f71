#!/bin/bash
# The layer checks themselves: on a small tree with one fault of each kind beside allowed
# includes, the layer check must fail and name exactly the faulty lines; on a folder with one
# circle of three classes beside classes that include one way only, the circle check must fail
# and name exactly that circle.
set -u
check=${1:?usage: CheckLayersCatches.sh CheckLayers.sh CheckCycles.sh}
cycles=${2:?usage: CheckLayersCatches.sh CheckLayers.sh CheckCycles.sh}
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

# Manager -> Match -> Screen -> Manager, by a header and two sources; Ball and Lobby only below.
rm -rf "${tree:?}"/*
put src/network/Manager.h '#pragma once'
put src/network/Manager.cpp '#include "network/Manager.h"' '#include "network/Match.h"'
put src/network/Match.h '#pragma once' '#include "network/Screen.h"' '#include "network/Ball.h"'
put src/network/Screen.h '#pragma once'
put src/network/Screen.cpp '#include "network/Screen.h"' '  #  include "network/Manager.h"'
put src/network/Ball.h '#pragma once'
put src/network/Ball.cpp '#include "network/Ball.h"' '#include "match/Match.h"'
put src/network/Lobby.cpp '#include "network/Match.h"' '#include "network/Ball.h"'
put src/match/Match.h '#pragma once' '#include "network/Match.h"'

output=$(bash "$cycles" "$tree" network)
status=$?
((status != 0)) || { echo "the circle check passed a folder with a circle"; ok=0; }
circles=$(grep -c 'a circle of includes:' <<< "$output")
((circles == 1)) || { echo "reported $circles circles, expected 1"; ok=0; }
for class in Manager Match Screen; do
  grep -q "circle of includes:.*\b$class\b" <<< "$output" || { echo "not named: $class"; ok=0; }
done
for class in Ball Lobby; do
  ! grep -q "circle of includes:.*\b$class\b" <<< "$output" || { echo "named: $class"; ok=0; }
done
bash "$cycles" "$tree" match >/dev/null || { echo "a folder without a circle failed"; ok=0; }
((ok)) || { echo "--- the circle check said:"; echo "$output"; exit 1; }
echo "the circle check names the circle of the sample folder and nothing else"
