#!/usr/bin/env bash
# A whole LAN match between two headless processes, the computer playing each device's turns:
# one hosts (--lan host), the other joins it (--lan join). Both logs must tell the same story (the
# same messages in the same order and the same winner), and once the balls rest every ball on the
# client must stand within a millimetre of where the host has it.
#
# Usage: LanMatchRun.sh BAIZE FREE_TEST_PORT SEED WORKDIR [netns|lobby]
# FREE_TEST_PORT is the program that hands out the test ports.
# With "lobby" both devices go through the LAN lobby instead: the host presses Host there, and the
# other device hears its announcement on the loopback broadcast address and joins the first game
# it lists.
# With "netns" the two processes run in two network namespaces made here, joined by a link that
# delays each way by 100 ms and loses 5 % of the packets each way. That needs root; without it (or
# without the tools) the test is skipped (status 77).
set -u
baize=$1 freePort=$2 seed=$3 work=$4 mode=${5:-loopback}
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
# Ports of its own for each seed and run (the game's, and in the lobby the announcements' beside
# it), free a moment ago, so that tests running side by side do not meet.
port=$("$freePort" udp 2) || fail "no free test port"
if [ "$mode" = netns ]; then
  id=$$
  nsA=bzmA$id nsB=bzmB$id tapA=bm${id}a tapB=bm${id}b
  T="$dir/link"
  mkdir -p "$T"
  cleanup() {
    for p in "$T"/*.pid; do [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null; done
    ip netns del "$nsA" 2>/dev/null
    ip netns del "$nsB" 2>/dev/null
    ip link del "$tapA" 2>/dev/null
    ip link del "$tapB" 2>/dev/null
  }
  trap cleanup EXIT
  skip() { echo "LAN match between namespaces skipped: $*"; exit 77; }
  [ "$(id -u)" -eq 0 ] || skip "making network namespaces needs root"
  for tool in ip vde_switch wirefilter; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
  done
  ip netns add "$nsA" 2>"$T/err" || skip "no network namespaces here: $(cat "$T/err")"
  ip netns add "$nsB" 2>"$T/err" || fail "cannot make a second namespace: $(cat "$T/err")"
  ip tuntap add dev "$tapA" mode tap && ip tuntap add dev "$tapB" mode tap ||
    fail "cannot make the tap devices"
  vde_switch -s "$T/swA" -t "$tapA" -d -p "$T/swA.pid" </dev/null >/dev/null 2>&1 ||
    fail "vde_switch did not start"
  vde_switch -s "$T/swB" -t "$tapB" -d -p "$T/swB.pid" </dev/null >/dev/null 2>&1 ||
    fail "vde_switch did not start"
  wirefilter -v "$T/swA:$T/swB" -d 100 -l 5 --daemon --pidfile "$T/wf.pid" </dev/null \
    >"$T/wf.log" 2>&1 || fail "wirefilter did not start"
  ip link set "$tapA" netns "$nsA" && ip link set "$tapB" netns "$nsB" ||
    fail "cannot move the taps into the namespaces"
  ip netns exec "$nsA" sh -c "ip addr add 10.99.0.1/24 dev $tapA && ip link set $tapA up && ip link set lo up" ||
    fail "cannot set up the first namespace"
  ip netns exec "$nsB" sh -c "ip addr add 10.99.0.2/24 dev $tapB && ip link set $tapB up && ip link set lo up" ||
    fail "cannot set up the second namespace"
  hostAddress=10.99.0.1
  port=7777
fi

common=(--headless --scene Game_Net --autoplay --log-events --max-seconds 100000 --port "$port")
joinAt=(--connect "$hostAddress")
if [ "$mode" = lobby ]; then
  # Announcements on this run's second port, so that lobbies of runs side by side do not meet.
  common=(--headless --scene Lobby_LAN --autoplay --log-events --max-seconds 100000 --port "$port"
    --broadcast-address 127.255.255.255 --broadcast-port $((port + 1)))
  joinAt=()
fi
runIn() { if [ "$mode" = netns ]; then ip netns exec "$1" "${@:2}"; else "${@:2}"; fi; }

runIn "${nsA:-}" timeout 200 "$baize" "${common[@]}" --lan host --seed "$seed" \
  --data-dir "$dir/host-data" >"$dir/host.log" 2>"$dir/host.err" &
hostPid=$!
sleep 0.3
runIn "${nsB:-}" timeout 200 "$baize" "${common[@]}" --lan join "${joinAt[@]}" \
  --seed $((seed + 1000)) --data-dir "$dir/client-data" >"$dir/client.log" 2>"$dir/client.err"
clientStatus=$?
wait "$hostPid"
hostStatus=$?
[ "$hostStatus" -eq 0 ] || fail "the host exited with status $hostStatus"
[ "$clientStatus" -eq 0 ] || fail "the client exited with status $clientStatus"

# The story: every message and the winner. The pop-up of the other side leaving after the end,
# and the digest of bit-exact positions, belong to one side only.
# The lobby's own lines are the joining device's alone.
story() {
  grep -v -e '^popup: Disconnected' -e '^balls: ' -e '^positions: ' -e '^lobby: ' \
    -e '^scene: Lobby_LAN' "$1"
}
grep -q "^winner: " "$dir/host.log" || fail "the host's log names no winner"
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
echo "LAN match, seed $seed ($mode): $(grep -c "'s turn\.$" "$dir/host.log") turns, the same on both," \
  "$(sed -n 's/^winner: //p' "$dir/host.log") won"
