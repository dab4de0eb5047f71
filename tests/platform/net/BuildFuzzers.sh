#!/usr/bin/env bash
# Builds the networking layer's fuzz targets with clang and libFuzzer under ASan and UBSan:
# the engine core and the net layer compiled once, then one program per target.
# Usage: BuildFuzzers.sh CLANGXX SOURCE_DIR OUT_DIR
set -euo pipefail
export FUZZ_CXX=$1 FUZZ_SRC=$2 FUZZ_OUT=$3
mkdir -p "$FUZZ_OUT/obj"
# An object is made again when its source or any header it may include changed since: one
# compiled against an older header would be linked with objects that see another layout.
newest_header=$(ls -t "$FUZZ_SRC"/src/platform/core/*.h "$FUZZ_SRC"/src/platform/net/*.h \
  "$FUZZ_SRC"/tests/platform/net/*.h | head -n 1)
export NEWEST_HEADER=$newest_header
compile() {
  local o="$FUZZ_OUT/obj/$(basename "$1" .cpp).o"
  [ -f "$o" ] && [ "$o" -nt "$1" ] && [ "$o" -nt "$NEWEST_HEADER" ] && return 0
  "$FUZZ_CXX" -std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined \
    -fno-sanitize-recover=undefined -I"$FUZZ_SRC/src" -I"$FUZZ_SRC/tests/platform/net" \
    -DSPDLOG_COMPILED_LIB "-DBAIZE_SOURCE_DIR=\"$FUZZ_SRC\"" -c "$1" -o "$o"
}
export -f compile
ls "$FUZZ_SRC"/src/platform/core/*.cpp "$FUZZ_SRC"/src/platform/net/*.cpp |
  xargs -P 4 -n 1 bash -c 'compile "$0"'
for target in GameMessageFuzz SyncVarFuzz DiscoveryFuzz; do
  "$FUZZ_CXX" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$FUZZ_SRC/src" -I"$FUZZ_SRC/tests/platform/net" \
    -DSPDLOG_COMPILED_LIB "$FUZZ_SRC/tests/platform/net/$target.cpp" "$FUZZ_OUT"/obj/*.o \
    -lenet -lspdlog -lfmt -o "$FUZZ_OUT/$target"
done
