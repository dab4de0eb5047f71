#!/usr/bin/env bash
# A data folder on a disk that fills up: the launch after the disk is full finds the profile the
# first one saved, and the player is told once that changes cannot be saved (the log says the
# disk is full). The disk is a small tmpfs mounted in a mount namespace of this test's own, so it
# vanishes with the test; without root (or without unshare) the test is skipped (status 77).
set -uo pipefail
baize="$1" work="$2"
if [ "${BAIZE_FULL_DISK_INSIDE:-}" != 1 ]; then
  if [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null; then
    echo "full-disk test skipped: needs root and unshare"
    exit 77
  fi
  rm -rf "$work" && mkdir -p "$work"
  BAIZE_FULL_DISK_INSIDE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
fail() { echo "$1"; [ -f "$work/run.log" ] && cat "$work/run.log"; exit 1; }
# One launch on a disk left with FREE kilobytes: with none the store opens for reading only, with
# a few it opens and its first write fails. Either way the profile is there, the player is told
# once, the log says what happened, and the store's ledger (its unpaid deliveries) stays in place.
check() {
  local free="$1" disk="$work/disk-$1"
  mkdir -p "$disk"
  mount -t tmpfs -o size=2m tmpfs "$disk" || { echo "full-disk test skipped: no tmpfs"; exit 77; }
  local data="$disk/data"
  "$baize" --headless --data-dir "$data" --max-seconds 1 >"$work/first.log" 2>&1
  [ -f "$data/preferences.db" ] || fail "the first launch saved no store"
  dd if=/dev/zero of="$disk/filler" bs=4k >/dev/null 2>&1
  [ "$free" -gt 0 ] && truncate -s "-${free}K" "$disk/filler"
  "$baize" --headless --data-dir "$data" --max-seconds 8 --log-events >"$work/run.log" 2>&1
  grep -q '^scene: MainMenu$' "$work/run.log" || fail "$free KB free: the saved profile was not found"
  grep -q '^scene: EditProfile$' "$work/run.log" && fail "$free KB free: a first launch was shown"
  local count
  count="$(grep -c '^toast: Changes cannot be saved' "$work/run.log")"
  [ "$count" = 1 ] || fail "$free KB free: the player was told $count times that changes cannot be saved"
  grep -q 'disk is full\|disk I/O error' "$work/run.log" || fail "$free KB free: the log does not say why"
  ls "$data" | grep -q damaged && fail "$free KB free: a file was set aside as damaged"
  umount "$disk"
}
check 0
check 64
echo "full data disk: saved profile kept, player told once, nothing set aside"
