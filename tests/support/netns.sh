# Two hosts with a slow, lossy link between them, on one machine, for the tests that run one
# program on each (sourced: `. tests/support/netns.sh`). The kernel here has no netem, so the
# link is two network namespaces, each with a tap device held by its own vde_switch, the two
# switches joined through wirefilter, which adds the delay and the loss. Needs root, iproute2 and
# vde2. The names carry the test's process id, so that tests can run side by side; the
# addresses 10.99.0.1 and 10.99.0.2 exist only inside the two namespaces.
#
#   netns_pair_up TAG DIR DELAY_MS LOSS_PERCENT
#     Makes the pair: namespaces $NETNS_A (10.99.0.1) and $NETNS_B (10.99.0.2), each way of the
#     link delayed by DELAY_MS and losing LOSS_PERCENT of the packets. TAG (a letter or two) tells
#     the tests' names apart; DIR holds the switches' sockets and process ids. On failure it says
#     why in $NETNS_ERROR and returns 1 when this machine cannot make namespaces at all (no root,
#     a tool missing, `ip netns add` refused), 2 when a later step failed.
#   netns_pair_down
#     Tears down whatever netns_pair_up made, however far it got; call it from the test's exit
#     trap, even when the test fails.
# A program runs in one of them with `ip netns exec "$NETNS_A" PROGRAM ...` (called straight, not
# through a function, so that `$!` of a program started with & is the program itself).

NETNS_A="" NETNS_B="" NETNS_ERROR=""
_netns_dir="" _netns_tapA="" _netns_tapB=""

netns_pair_up() {
  local tag=$1 dir=$2 delay=$3 loss=$4 tool
  _netns_dir=$dir
  _netns_tapA=b$tag$$a _netns_tapB=b$tag$$b
  mkdir -p "$dir"
  if [ "$(id -u)" -ne 0 ]; then
    NETNS_ERROR="making network namespaces needs root"
    return 1
  fi
  for tool in ip vde_switch wirefilter; do
    if ! command -v "$tool" >/dev/null; then
      NETNS_ERROR="$tool is missing (scripts/install-deps.sh installs it)"
      return 1
    fi
  done
  if ! ip netns add "bz${tag}A$$" 2>"$dir/err"; then
    NETNS_ERROR="cannot make a network namespace: $(cat "$dir/err")"
    return 1
  fi
  NETNS_A=bz${tag}A$$
  if ! ip netns add "bz${tag}B$$" 2>"$dir/err"; then
    NETNS_ERROR="cannot make a second network namespace: $(cat "$dir/err")"
    return 2
  fi
  NETNS_B=bz${tag}B$$
  ip tuntap add dev "$_netns_tapA" mode tap && ip tuntap add dev "$_netns_tapB" mode tap ||
    { NETNS_ERROR="cannot make the tap devices"; return 2; }
  vde_switch -s "$dir/swA" -t "$_netns_tapA" -d -p "$dir/swA.pid" </dev/null >/dev/null 2>&1 &&
    vde_switch -s "$dir/swB" -t "$_netns_tapB" -d -p "$dir/swB.pid" </dev/null >/dev/null 2>&1 ||
    { NETNS_ERROR="vde_switch did not start"; return 2; }
  wirefilter -v "$dir/swA:$dir/swB" -d "$delay" -l "$loss" --daemon --pidfile "$dir/wf.pid" \
    </dev/null >"$dir/wf.log" 2>&1 || { NETNS_ERROR="wirefilter did not start"; return 2; }
  ip link set "$_netns_tapA" netns "$NETNS_A" && ip link set "$_netns_tapB" netns "$NETNS_B" ||
    { NETNS_ERROR="cannot move the taps into the namespaces"; return 2; }
  ip netns exec "$NETNS_A" sh -c \
    "ip addr add 10.99.0.1/24 dev $_netns_tapA && ip link set $_netns_tapA up && ip link set lo up" ||
    { NETNS_ERROR="cannot set up the first namespace"; return 2; }
  ip netns exec "$NETNS_B" sh -c \
    "ip addr add 10.99.0.2/24 dev $_netns_tapB && ip link set $_netns_tapB up && ip link set lo up" ||
    { NETNS_ERROR="cannot set up the second namespace"; return 2; }
}

netns_pair_down() {
  local p
  if [ -n "$_netns_dir" ]; then
    # Only the switches and the link this pair started, by the ids they wrote.
    for p in "$_netns_dir"/swA.pid "$_netns_dir"/swB.pid "$_netns_dir"/wf.pid; do
      [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null
      rm -f "$p"
    done
  fi
  [ -n "$NETNS_A" ] && ip netns del "$NETNS_A" 2>/dev/null
  [ -n "$NETNS_B" ] && ip netns del "$NETNS_B" 2>/dev/null
  # A tap that never reached its namespace is still here.
  [ -n "$_netns_tapA" ] && ip link del "$_netns_tapA" 2>/dev/null
  [ -n "$_netns_tapB" ] && ip link del "$_netns_tapB" 2>/dev/null
  NETNS_A="" NETNS_B="" _netns_tapA="" _netns_tapB=""
  return 0
}

