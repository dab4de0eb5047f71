#!/usr/bin/env bash
# Builds everything and runs every test twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer. Ends with ctest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBAIZE_SANITIZE=ON -DBAIZE_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
status=0
(cd build && ctest --output-on-failure -j"$jobs") || status=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export BAIZE_SANITIZED=1
(cd build-asan && ctest --output-on-failure -j"$jobs") || status=1
exit $status
