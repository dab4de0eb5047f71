#!/usr/bin/env bash
# A whole LAN match between two headless processes, the computer playing each device's turns:
# one hosts (--lan host), the other joins it (--lan join). Both logs must tell the same story (the
# same messages in the same order and the same winner), and once the balls rest every ball on the
# client must stand within a millimetre of where the host has it.
#
# Usage: LanMatchRun.sh BAIZE FREE_TEST_PORT SEED WORKDIR [netns|lobby|lobby-wait|flood CONNECT_FLOOD]
# FREE_TEST_PORT is the program that hands out the test ports.
# With "lobby" both devices go through the LAN lobby instead: the host presses Host there, and the
# other device hears its announcement on the loopback broadcast address and joins the first game
# it lists. "lobby-wait" is the same with the host left waiting for 30 s of the wall clock before
# the other device even starts, as a person takes time to find the game and press Join.
# Neither device may report a disconnection: the end of a finished match is none.
# With "flood" CONNECT_FLOOD forges 10,000 connection requests a second at the host from
# 127.0.0.2 for ten seconds, from before the joiner starts, and the joiner must still get in.
# With "netns" the two processes run in two network namespaces made here, joined by a link that
# delays each way by 100 ms and loses 5 % of the packets each way. That needs root; without it (or
# without the tools) the test is skipped (status 77).
set -u
baize=$1 freePort=$2 seed=$3 work=$4 mode=${5:-loopback} flooder=${6:-}
mkdir -p "$work"
dir="$work/seed-$seed"
rm -rf "$dir"
mkdir -p "$dir"
hostPids=()

fail() {
  echo "LAN match, seed $seed: $*"
  for f in host.log client.log host.err client.err; do
    [ -f "$dir/$f" ] && { echo "--- $f (end)"; tail -n 15 "$dir/$f"; }
  done
  exit 1
}

prefix=()
hostAddress=127.0.0.1
if [ "$mode" = netns ]; then
  . "$(dirname "$0")/../support/netns.sh"
  trap netns_pair_down EXIT
  netns_pair_up m "$dir/link" 100 5
  case $? in
    0) ;;
    1) echo "LAN match between namespaces skipped: $NETNS_ERROR"; exit 77 ;;
    *) fail "$NETNS_ERROR" ;;
  esac
  hostAddress=10.99.0.1
  # The namespaces are the test's own: the game's own port is nobody else's there.
  port=7777
else
  # Ports of its own for each seed and run (the game's, and in the lobby the announcements'
  # beside it), free a moment ago, so that tests running side by side do not meet.
  port=$("$freePort" udp 2) || fail "no free test port"
fi

common=(--headless --scene Game_Net --autoplay --log-events --max-seconds 100000 --port "$port")
joinAt=(--connect "$hostAddress")
hostWait=0.3
[ "$mode" = lobby-wait ] && hostWait=30
if [ "$mode" = lobby ] || [ "$mode" = lobby-wait ]; then
  # Announcements on this run's second port, so that lobbies of runs side by side do not meet.
  common=(--headless --scene Lobby_LAN --autoplay --log-events --max-seconds 100000 --port "$port"
    --broadcast-address 127.255.255.255 --broadcast-port $((port + 1)))
  joinAt=()
fi
runIn() { if [ "$mode" = netns ]; then ip netns exec "$1" "${@:2}"; else "${@:2}"; fi; }

runIn "${NETNS_A:-}" timeout 200 "$baize" "${common[@]}" --lan host --seed "$seed" \
  --data-dir "$dir/host-data" >"$dir/host.log" 2>"$dir/host.err" &
hostPid=$!
sleep "$hostWait"
kill -0 "$hostPid" 2>/dev/null || fail "the host did not wait for the other device"
floodPid=
if [ "$mode" = flood ]; then
  "$flooder" "$port" 1 10000 10 >"$dir/flood.log" 2>&1 &
  floodPid=$!
  # Long enough for the requests to fill every slot of the host, were nothing in the way.
  sleep 1.5
fi
runIn "${NETNS_B:-}" timeout 200 "$baize" "${common[@]}" --lan join "${joinAt[@]}" \
  --seed $((seed + 1000)) --data-dir "$dir/client-data" >"$dir/client.log" 2>"$dir/client.err"
clientStatus=$?
[ -n "$floodPid" ] && kill "$floodPid" 2>/dev/null
wait "$hostPid"
hostStatus=$?
[ "$hostStatus" -eq 0 ] || fail "the host exited with status $hostStatus"
[ "$clientStatus" -eq 0 ] || fail "the client exited with status $clientStatus"
if [ "$mode" = flood ]; then
  grep -q "connection requests (" "$dir/host.err" || fail "the host saw no forged connection request"
fi

# The story: every message and the winner. The digest of bit-exact positions belongs to one side
# only, the shots' lines to the host that judges them, and the lobby's own lines are the joining
# device's alone.
story() {
  grep -v -e '^balls: ' -e '^positions: ' -e '^sounds: ' -e '^shot: ' -e '^lobby: ' -e '^scene: Lobby_LAN' "$1"
}
for side in host client; do
  ! grep -q '^popup: Disconnected' "$dir/$side.log" ||
    fail "the $side reported a disconnection after a finished match"
done
grep -q "^winner: " "$dir/host.log" || fail "the host's log names no winner"
! grep -q "^winner: none" "$dir/host.log" || fail "the match ended without a winner"
grep -q "'s turn\.$" "$dir/host.log" || fail "the host's log has no turn"
diff <(story "$dir/host.log") <(story "$dir/client.log") >"$dir/story.diff" ||
  fail "the two devices told different matches: $(head -5 "$dir/story.diff")"

# Each "positions:" line is "N X Y Z" per ball, in millimetres, separated by " | ".
positions() { sed -n 's/^positions: //p' "$1" | tr '|' '\n'; }
[ -n "$(positions "$dir/host.log")" ] || fail "the host did not write where the balls rest"
far=$(paste -d' ' <(positions "$dir/host.log") <(positions "$dir/client.log") | awk '
  NF != 8 || $1 != $5 { print "ball lists differ: " $0; exit }
  { dx = $2 - $6; dy = $3 - $7; dz = $4 - $8
    if (dx * dx + dy * dy + dz * dz > 1.0) { print "ball " $1 " is " sqrt(dx*dx+dy*dy+dz*dz) " mm off"; exit } }')
[ -z "$far" ] || fail "$far"
# Both devices hear the table: each kind of contact sound ("sounds: ball N | cushion N | pocket
# N") numbers on the joiner within 5 % of the host's (a contact told as the match ends may not
# arrive before the count is written).
sounds() { sed -n 's/^sounds: //p' "$1" | tr '|' '\n' | awk '{ print $1, $2 }'; }
[ -n "$(sounds "$dir/host.log")" ] || fail "the host did not count its contact sounds"
apart=$(paste -d' ' <(sounds "$dir/host.log") <(sounds "$dir/client.log") | awk '
  NF != 4 || $1 != $3 { print "sound counts differ in kind: " $0; exit }
  $2 == 0 { print "the host played no " $1 " sound"; exit }
  { d = $2 - $4; if (d < 0) d = -d; if (d > 0.05 * $2) { print $1 ": host " $2 ", joiner " $4; exit } }')
[ -z "$apart" ] || fail "the joiner did not hear the table as the host did: $apart"
echo "LAN match, seed $seed ($mode): $(grep -c "'s turn\.$" "$dir/host.log") turns, the same on both," \
  "$(sed -n 's/^winner: //p' "$dir/host.log") won"
