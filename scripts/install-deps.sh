#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Baize need.
# Only packages that are missing are installed, so a second run costs a few milliseconds.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libx11-dev libepoxy-dev libbullet-dev libenet-dev libsqlite3-dev
  libcurl4-openssl-dev librsvg2-dev libfreetype-dev libglm-dev nlohmann-json3-dev
  libspdlog-dev libcli11-dev fonts-dejavu-core
  libhiredis-dev libcpp-httplib-dev libsodium-dev redis-server clang
  vde2 iproute2 procps
  libgtest-dev libgmock-dev libbenchmark-dev
  help2man
  xvfb xauth libgl1-mesa-dri
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
