#!/usr/bin/env bash
# Builds Baize and starts it in a window. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAIZE_TESTS=OFF -DBAIZE_BENCH=OFF >/dev/null
cmake --build build --target baize -j"$(nproc)"
exec ./build/baize "$@"
