#!/usr/bin/env bash
# Builds everything and runs every test twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the tests of the code that runs threads
# (the art worker, web requests, URL opening) under ThreadSanitizer, in build-tsan/, which
# compiles only those and the platform code beneath them. Ends with ctest's summary line.
# Every option a build folder relies on is stated here (scripts/play.sh states the same for
# build/), and a build folder without tests is a failure, not an empty success.
# BAIZE_CONFIGURE_ONLY=1 configures both folders and lists their tests instead of building.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
# Two thirds of the tests' time is spent waiting (timers, sockets, a slow link, an idle window,
# the other device of a match), so twice as many run at once as there are cores.
test_jobs=$((jobs * 2))
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAIZE_SANITIZE=OFF -DBAIZE_TESTS=ON \
  -DBAIZE_BENCH=ON -DBAIZE_PACKAGING=ON >/dev/null
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBAIZE_SANITIZE=ON -DBAIZE_TESTS=ON \
  -DBAIZE_BENCH=OFF -DBAIZE_PACKAGING=OFF -DBAIZE_UNITY=ON >/dev/null
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBAIZE_SANITIZE=OFF -DBAIZE_TSAN=ON \
  -DBAIZE_TSAN_WINDOW=OFF -DBAIZE_TESTS=ON -DBAIZE_BENCH=OFF -DBAIZE_PACKAGING=OFF >/dev/null
has_tests() {
  (cd "$1" && ctest -N | grep -q '^Total Tests: [1-9]') || { echo "$1 holds no tests" >&2; return 1; }
}
if [ "${BAIZE_CONFIGURE_ONLY:-0}" = 1 ]; then
  has_tests build && has_tests build-asan
  exit
fi
cmake --build build -j"$jobs"
# The plain tests spend most of their time waiting, so the sanitizer folders are built meanwhile,
# at a lower priority, on what the tests leave of the cores (their output is shown if they fail).
sanitizer_log=build-asan/build.log
(
  renice "$(($(nice) + 10))" -p "$BASHPID" >/dev/null
  cmake --build build-asan -j"$jobs" && cmake --build build-tsan --target test_threads -j"$jobs"
) >"$sanitizer_log" 2>&1 &
sanitizer_build=$!
# A folder's first run starts the longest tests first, from the times in tests/test-costs.txt
# (ctest keeps each folder's own times after that), so none of them is left to run alone at the
# end.
seed_costs() {
  local data="$1/Testing/Temporary/CTestCostData.txt"
  [ -s "$data" ] || { mkdir -p "$(dirname "$data")" && cp tests/test-costs.txt "$data"; }
}
seed_costs build
seed_costs build-asan
status=0
(cd build && ctest --output-on-failure --no-tests=error -j"$test_jobs") || status=1
# With the plain tests done, the rest of those builds runs at the command's own priority again
# (where it may: raising a priority back takes root).
descendants() {
  local p
  for p in $(pgrep -P "$1"); do
    echo "$p"
    descendants "$p"
  done
}
renice "$(nice)" -p "$sanitizer_build" $(descendants "$sanitizer_build") >/dev/null 2>&1 || true
if ! wait "$sanitizer_build"; then
  cat "$sanitizer_log"
  echo "building build-asan/ or build-tsan/ failed" >&2
  exit 1
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
export BAIZE_SANITIZED=1
(cd build-asan && ctest --output-on-failure --no-tests=error -j"$test_jobs") || status=1
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS BAIZE_SANITIZED
# The suppressions file and the options come with each test (tests/threads/ThreadSanitizer.cmake).
(cd build-tsan && ctest --output-on-failure --no-tests=error -j"$test_jobs") || status=1
exit $status
