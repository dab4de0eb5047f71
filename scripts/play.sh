#!/usr/bin/env bash
# Builds Baize and starts it in a window. Extra arguments go to the game (see --help).
# build/ is configured with the same options as scripts/test.sh gives it, so running one script
# after the other never leaves the other's build without what it needs.
# BAIZE_CONFIGURE_ONLY=1 stops after configuring (the scripts' own test uses it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAIZE_SANITIZE=OFF -DBAIZE_TESTS=ON \
  -DBAIZE_BENCH=ON -DBAIZE_PACKAGING=ON >/dev/null
[ "${BAIZE_CONFIGURE_ONLY:-0}" = 1 ] && exit 0
cmake --build build --target baize -j"$(nproc)"
exec ./build/baize "$@"
