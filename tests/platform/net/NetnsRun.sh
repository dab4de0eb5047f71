#!/usr/bin/env bash
# A host and a client in two network namespaces made here, joined by a link that delays each
# way by 100 ms (200 ms round trip) and loses 5 % of the packets each way. The client sends
# 1,000 commands, each answered by a remote call; both must arrive exactly once and in order,
# and the ball the host moves must come to rest at the same spot on the client.
# Usage: NetnsRun.sh NET_PEER
set -u
peer=$1
count=1000
id=$$
nsA=bzA$id nsB=bzB$id tapA=bt${id}a tapB=bt${id}b
T=$(mktemp -d)

fail() {
  echo "netns test FAILED: $*" >&2
  for f in "$T"/host.out "$T"/client.out; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; } >&2; done
  exit 1
}
cleanup() {
  for p in "$T"/*.pid; do [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null; done
  ip netns del "$nsA" 2>/dev/null
  ip netns del "$nsB" 2>/dev/null
  ip link del "$tapA" 2>/dev/null
  ip link del "$tapB" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT

[ "$(id -u)" -eq 0 ] || fail "creating network namespaces needs root"
for tool in ip vde_switch wirefilter; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
ip netns add "$nsA" 2>"$T/err" || fail "cannot create a network namespace: $(cat "$T/err")"
ip netns add "$nsB" 2>"$T/err" || fail "cannot create a network namespace: $(cat "$T/err")"
ip tuntap add dev "$tapA" mode tap && ip tuntap add dev "$tapB" mode tap ||
  fail "cannot create tap devices"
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

ip netns exec "$nsA" "$peer" host 7777 $count 5000 >"$T/host.out" 2>"$T/host.err" &
echo $! >"$T/host.pid"
sleep 0.3
ip netns exec "$nsB" "$peer" join 10.99.0.1 7777 $count 5000 >"$T/client.out" 2>"$T/client.err" &
echo $! >"$T/client.pid"

# Waits until FILE has a line starting with TEXT, for at most SECONDS.
wait_for() {
  local file=$1 text=$2 seconds=$3 waited=0
  until grep -q "^$text" "$file" 2>/dev/null; do
    sleep 0.2
    waited=$((waited + 1))
    [ $waited -ge $((seconds * 5)) ] && fail "no '$text' in $(basename "$file") after ${seconds}s"
  done
}
wait_for "$T/client.out" "note player2 local player" 20
wait_for "$T/client.out" "TRANSFORM_CONVERGED" 60
wait_for "$T/client.out" "RPCS_IN_ORDER" 90
wait_for "$T/host.out" "COMMANDS_IN_ORDER" 30
wait_for "$T/host.out" "MOVED_BY_CLIENT" 30
wait_for "$T/client.out" "MOVED_BY_HOST" 30
wait_for "$T/client.out" "DONE" 30
grep -q "WRONG" "$T/host.out" "$T/client.out" && fail "a sequence arrived out of order or twice"
rtt=$(sed -n 's/^RTT_MS //p' "$T/client.out")
[ "${rtt:-0}" -ge 150 ] || fail "the link's round trip was ${rtt:-unknown} ms, not about 200"
client=$(cat "$T/client.pid")
{ kill -9 "$client" && wait "$client"; } 2>/dev/null
wait_for "$T/host.out" "SERVER_DISCONNECT" 20
echo "netns session: $count commands and $count remote calls in order, round trip ${rtt} ms, 5 % loss"
