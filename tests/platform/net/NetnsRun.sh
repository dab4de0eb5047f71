#!/usr/bin/env bash
# A host and a client in two network namespaces made here, joined by a link that delays each
# way by 100 ms (200 ms round trip) and loses 5 % of the packets each way. The client sends
# 1,000 commands, each answered by a remote call; both must arrive exactly once and in order,
# and the ball the host moves must come to rest at the same spot on the client.
# Usage: NetnsRun.sh NET_PEER
set -u
peer=$1
count=1000
T=$(mktemp -d)
. "$(dirname "$0")/../../support/netns.sh"

fail() {
  echo "netns test FAILED: $*" >&2
  for f in "$T"/host.out "$T"/client.out; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; } >&2; done
  exit 1
}
cleanup() {
  for p in "$T"/host.pid "$T"/client.pid; do [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null; done
  netns_pair_down
  rm -rf "$T"
}
trap cleanup EXIT

# A machine that cannot make the namespaces fails this test, saying why; it never passes.
netns_pair_up t "$T/link" 100 5 || fail "$NETNS_ERROR"

ip netns exec "$NETNS_A" "$peer" host 7777 $count 5000 >"$T/host.out" 2>"$T/host.err" &
echo $! >"$T/host.pid"
sleep 0.3
ip netns exec "$NETNS_B" "$peer" join 10.99.0.1 7777 $count 5000 >"$T/client.out" 2>"$T/client.err" &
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
