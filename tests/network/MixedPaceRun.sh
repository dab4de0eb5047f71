#!/usr/bin/env bash
# A headless device against one in a real window (under Xvfb), the computer playing both: the
# headless device keeps the windowed device's time. Its --max-seconds of game clock then take as
# long on the wall clock; a clock racing ahead (as a headless device does against another
# headless one) would run them out in a fraction of that. Both must have begun the match.
#
# Usage: MixedPaceRun.sh BAIZE FREE_TEST_PORT WORKDIR host|join
# The last argument is the headless device's role; the windowed device takes the other.
set -u
# Each device in a process group of its own, so that the windowed one is ended whole (xvfb-run,
# its X server and the game), not only the shell that started it.
set -m
baize=$1 freePort=$2 work=$3 headlessRole=$4
windowedRole=host
[ "$headlessRole" = host ] && windowedRole=join
dir="$work/$headlessRole"
rm -rf "$dir"
mkdir -p "$dir"
maxSeconds=12

fail() {
  echo "mixed devices, headless $headlessRole: $*"
  for f in windowed.log headless.log; do
    [ -f "$dir/$f" ] && { echo "--- $f (end)"; tail -n 15 "$dir/$f"; }
  done
  exit 1
}
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
port=$("$freePort" udp 1) || fail "no free test port"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
[ -n "${BAIZE_SANITIZED:-}" ] && export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
common=(--scene Game_Net --autoplay --log-events --port "$port" --connect 127.0.0.1)

windowed() {
  xvfb-run -a -n $((200 + $$ % 700)) -s "-screen 0 1280x720x24" \
    timeout 120 "$baize" "${common[@]}" --lan "$windowedRole" --max-seconds 120 \
    --data-dir "$dir/windowed-data" >"$dir/windowed.log" 2>&1
}
headless() {
  timeout 120 "$baize" --headless "${common[@]}" --lan "$headlessRole" \
    --max-seconds "$maxSeconds" --data-dir "$dir/headless-data" >"$dir/headless.log" 2>&1
}

# The host is up before the other device joins.
start=$(date +%s.%N)
if [ "$windowedRole" = host ]; then
  windowed &
  windowedPid=$!
  trap 'kill -- -"$windowedPid" 2>/dev/null; wait 2>/dev/null' EXIT
  sleep 3
  start=$(date +%s.%N)
  headless
  status=$?
else
  headless &
  headlessPid=$!
  sleep 0.5
  windowed &
  windowedPid=$!
  trap 'kill -- -"$windowedPid" 2>/dev/null; wait 2>/dev/null' EXIT
  wait "$headlessPid"
  status=$?
fi
took=$(echo "$(date +%s.%N) - $start" | bc)
[ "$status" -eq 3 ] || fail "the headless device exited with $status, not at its game clock's end"
grep -q "'s turn\.$" "$dir/headless.log" || fail "the headless device never saw the match begin"
grep -q "'s turn\.$" "$dir/windowed.log" || fail "the windowed device never saw the match begin"
[ "$(echo "$took >= 0.8 * $maxSeconds" | bc)" = 1 ] ||
  fail "$maxSeconds s of the headless device's game clock passed in $took s of the wall clock"
echo "mixed devices, headless $headlessRole: $maxSeconds s of game clock took $took s"
