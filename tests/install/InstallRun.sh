#!/usr/bin/env bash
# Installs the build into a fresh prefix under /tmp and runs what was installed there, as a player
# and an operator would. The source tree's assets/ is hidden behind an empty folder in a mount
# namespace of the test's own, so the game can only have found the installed copy. Needs root or
# unprivileged user namespaces (exit 77, skipped, without either).
set -uo pipefail
build="$1" source="$2" free_port="$3"
fail() { echo "FAILED: $*"; exit 1; }

if [ "${BAIZE_INSTALL_HIDDEN:-0}" != 1 ]; then
  hide=(unshare --mount --propagation private)
  [ "$(id -u)" -eq 0 ] || hide=(unshare --map-root-user --mount --propagation private)
  "${hide[@]}" true 2>/dev/null || { echo "no mount namespace to hide the source tree in"; exit 77; }
  BAIZE_INSTALL_HIDDEN=1 exec "${hide[@]}" bash "$0" "$@"
fi

work="$(mktemp -d /tmp/baize-install.XXXXXX)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
mount -t tmpfs -o size=1m hidden "$source/assets" || fail "could not hide $source/assets"
[ -z "$(ls -A "$source/assets")" ] || fail "$source/assets is still visible"
unset BAIZE_ASSETS

id=org.baize.Baize
for f in games/baize bin/baize-relay share/games/baize/data share/games/baize/art \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$id.png \
  share/man/man6/baize.6.gz share/man/man1/baize-relay.1.gz etc/baize-relay/baize-relay.conf \
  lib/systemd/system/baize-relay.service share/doc/baize/copyright share/doc/baize-relay/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "the install has no $f"
done
file_size() { stat -c %s "$1"; }
for size in 48 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  [ "$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')" = "$size" ] ||
    fail "$png is not $size pixels wide"
done

# The installed game, started from a folder outside the source tree.
mkdir -p "$work/elsewhere" && cd "$work/elsewhere"
play() {
  "$prefix/games/baize" --headless --scene Game_Local --autoplay --seed 3 --log-events \
    --max-seconds 3600 --data-dir "$work/data" "$@" >"$work/play.log" 2>&1
}
play; status=$?
[ "$status" -eq 0 ] || { tail -5 "$work/play.log"; fail "the installed game exited with $status"; }
grep -q '^toast: .* wins!$' "$work/play.log" || { tail -5 "$work/play.log"; fail "the match ended with no winner"; }
echo "installed game: $(grep '^toast: .* wins!$' "$work/play.log")"

# No assets where they are installed: one error naming each place looked in, status 2.
mv "$prefix/share/games/baize" "$work/moved-assets"
play; status=$?
[ "$status" -eq 2 ] || fail "with no assets the game exited with $status, not 2"
grep -q "no assets folder" "$work/play.log" && grep -qF "$prefix/share/games/baize" "$work/play.log" &&
  grep -qF "$source/assets" "$work/play.log" || { cat "$work/play.log"; fail "the error does not name where it looked"; }
[ "$(wc -l <"$work/play.log")" -eq 1 ] || { cat "$work/play.log"; fail "more than the one error line"; }
echo "no assets: $(cat "$work/play.log")"
# --assets names the folder wherever it is.
play --assets "$work/moved-assets"; status=$?
[ "$status" -eq 0 ] && grep -q 'wins!$' "$work/play.log" || fail "--assets did not lead to the moved assets"
play --assets "$work/nowhere"; status=$?
[ "$status" -eq 2 ] && grep -qF "$work/nowhere (--assets)" "$work/play.log" || fail "a missing --assets folder: $(cat "$work/play.log")"

# The installed relay: its help, its version, and the settings file the package ships.
relay="$prefix/bin/baize-relay"
"$relay" --help >"$work/relay-help.txt" || fail "baize-relay --help exited with $?"
grep -q -- '--config' "$work/relay-help.txt" || fail "baize-relay --help does not list --config"
"$relay" --version | grep -q '^baize-relay [0-9]' || fail "baize-relay --version"
port="$("$free_port" udp)" || fail "no free test port"
"$relay" --config "$prefix/etc/baize-relay/baize-relay.conf" --listen 127.0.0.1 --port "$port" --threads 1 \
  --run-seconds 0.2 >"$work/relay.log" 2>&1 || { cat "$work/relay.log"; fail "the relay did not take the shipped settings"; }
printf 'port = %s\nlisten = "127.0.0.1"\nmax-peer = 5\n' "$port" >"$work/misspelt.conf"
"$relay" --config "$work/misspelt.conf" --run-seconds 0.2 >"$work/relay.log" 2>&1 &&
  fail "the relay ran with a misspelt setting"
grep -q 'max-peer' "$work/relay.log" || { cat "$work/relay.log"; fail "the relay's error does not name the misspelt key"; }
echo "installed relay: --help, --version and its settings file work"
