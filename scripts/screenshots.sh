#!/usr/bin/env bash
# Takes a screenshot of every screen in the real window under Xvfb, for review: at the desktop
# window's 1280x720, a phone's 2340x1080 and, held upright, 1080x1920, a square 800x800 and a
# very wide 3000x1000. The profiles the screens are shown with are kept in OUTPUT_DIR/profiles
# (made afresh at each run).
# Usage: scripts/screenshots.sh [BAIZE] [OUTPUT_DIR] [SIZES]
#   BAIZE       the game (default: build/baize)
#   OUTPUT_DIR  where the PNGs go (default: screenshots/)
#   SIZES       the window sizes, space-separated (default: all five above)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
baize="${1:-$root/build/baize}"
out="${2:-$root/screenshots}"
sizes="${3:-1280x720 2340x1080 1080x1920 800x800 3000x1000}"
[ -x "$baize" ] || { echo "no game at $baize (build it first)" >&2; exit 2; }
# Picks the pre-game screen's ports (built with the tests); without it that screen is skipped.
free_port="$(dirname "$baize")/tests/free_test_port"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
data="$out/profiles"
rm -rf "$data"
mkdir -p "$data"

shot() {  # shot NAME SIZE DATA_DIR SECONDS ARGS...
  local name="$1" size="$2" dir="$3" after="$4"
  shift 4
  local file="$out/${name}_${size}.png"
  if xvfb-run -a -s "-screen 0 ${size}x24" "$baize" --size "$size" --data-dir "$dir" \
      --screenshot "$file" --screenshot-after "$after" "$@" > "$out/${name}_${size}.log" 2>&1; then
    echo "$file"
  else
    echo "FAILED: $name at $size (see $out/${name}_${size}.log)" >&2
  fi
}

# A first launch leaves a profile behind; every later screen is shown with it.
profile="$data/profile"
"$baize" --headless --data-dir "$profile" --max-seconds 1 > /dev/null 2>&1 || true

for size in $sizes; do
  shot launch "$size" "$data/fresh-$size" 0
  shot edit_profile "$size" "$profile" 1.5 --scene EditProfile
  shot main_menu_welcome "$size" "$profile" 1 --scene MainMenu
  shot main_menu "$size" "$profile" 0.5 --scene MenuPreview
  panel=1
  for name in new_game settings coming_soon stakes loading guest; do
    shot "main_menu_$name" "$size" "$profile" "$panel.5" --scene MenuPreview
    panel=$((panel + 1))
  done
  tab=0
  for name in cues tables coins purchase_confirmation; do
    shot "shop_$name" "$size" "$profile" "$tab.5" --scene ShopPreview
    tab=$((tab + 1))
  done
  shot game_local "$size" "$profile" 2 --scene Game_Local
  # The networked match's pre-game screen, hosting a LAN game on loopback only.
  if [ -x "$free_port" ]; then
    port="$("$free_port" udp 2)"
    shot pre_game "$size" "$profile" 2 --scene Game_Net --lan host --port "$port" \
      --broadcast-address 127.255.255.255 --broadcast-port "$((port + 1))"
  fi
  shot display_preview "$size" "$profile" 1 --scene DisplayPreview
  shot showcase "$size" "$profile" 1 --scene Showcase
  # The cricket game: its menu, the stadium, the anthems, the team choice, an autoplay innings
  # caught at the batting card and a delivery in flight (seed 6), then the preview scene's
  # screens, two seconds each: the knock-out bracket, the win, the loss, the tournament won, the
  # out banner and a six in flight. (Later moments of a played innings hang on the window's frame
  # rate, which differs with the window's size; the preview's do not.)
  shot cricket_menu "$size" "$profile" 1 --scene CricketMenu
  shot cricket_stadium "$size" "$profile" 1.5 --scene CricketStadium
  shot cricket_anthem "$size" "$profile" 1 --scene CricketAnthem
  shot cricket_team_choice "$size" "$profile" 1 --scene CricketMatch
  for moment in card:0.9 delivery:3.3; do
    shot "cricket_${moment%%:*}" "$size" "$profile" "${moment##*:}" --scene CricketMatch --autoplay --seed 6
  done
  for moment in bracket:1 win:3 loss:5 champions:7 out:9 hit:10.2; do
    shot "cricket_${moment%%:*}" "$size" "$profile" "${moment##*:}" --scene CricketPreview
  done
done
