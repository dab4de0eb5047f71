# What keeps the three build folders of the test command quick on a two-core machine.

# gold links the big test programs in half the time of the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold BAIZE_LINKER_GOLD)
if(BAIZE_LINKER_GOLD)
  add_link_options(-fuse-ld=gold)
endif()

# The standard library is nine tenths of what each source reads. Where ccache is not in use it is
# precompiled once per build folder and every target that can reuses it. With ccache it is not:
# a precompiled header differs between build folders, so every object would differ too and
# ccache could no longer share them between work trees and fresh clones, which saves far more.
if(BAIZE_COMPILER_CACHE)
  set(pch_default OFF)
else()
  set(pch_default ON)
endif()
option(BAIZE_PCH "Precompile the standard library headers (default: on without ccache)" ${pch_default})
set(BAIZE_PCH_HEADERS <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <filesystem> <functional> <map> <memory> <optional> <set> <span> <sstream> <string>
  <string_view> <unordered_map> <utility> <vector>)
# GCC 12 forgets, for the warnings it gives after inlining, that a precompiled standard library
# is a system header, and then fails -Werror on std::string's own code (a known false positive of
# this compiler: operator+ "out of the bounds"). Those few are off where the header is
# precompiled; every build with ccache, and so every work tree's, still gives them.
set(BAIZE_PCH_WARNINGS -Wno-array-bounds -Wno-restrict -Wno-stringop-overflow
  -Wno-stringop-overread)
if(BAIZE_PCH)
  add_library(baize_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_compile_options(baize_pch PRIVATE ${BAIZE_WARNINGS} ${BAIZE_PCH_WARNINGS})
  target_precompile_headers(baize_pch PRIVATE ${BAIZE_PCH_HEADERS})
endif()

# Reuses the precompiled header in `target`. A target built with a macro the standard library
# reads (-pthread's _REENTRANT, _FILE_OFFSET_BITS) cannot, and keeps the plain headers.
function(baize_precompiled target)
  if(NOT BAIZE_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM baize_pch)
  target_compile_options(${target} PRIVATE ${BAIZE_PCH_WARNINGS})
endfunction()

# The same with GoogleTest and GoogleMock, for the test programs (tests/CMakeLists.txt).
function(baize_precompiled_tests target)
  if(NOT BAIZE_PCH)
    return()
  endif()
  if(NOT TARGET baize_pch_tests)
    add_library(baize_pch_tests OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    target_compile_options(baize_pch_tests PRIVATE ${BAIZE_WARNINGS} ${BAIZE_PCH_WARNINGS})
    target_link_libraries(baize_pch_tests PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(baize_pch_tests PRIVATE ${BAIZE_PCH_HEADERS} <gtest/gtest.h>
      <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM baize_pch_tests)
  target_compile_options(${target} PRIVATE ${BAIZE_PCH_WARNINGS})
endfunction()

# A unity build compiles a target's sources in batches, each batch one compiler run that reads
# the headers once: a cold build in about half the CPU time. Helpers in anonymous namespaces are
# then shared within a batch, so two sources of one target must not define the same name (the
# test command's build-asan/ is always built this way, which catches it). GCC warns about a type
# of one source's anonymous namespace used inside another's (the batch includes the sources as
# if they were headers): harmless here, and off with the batches. With ccache it is off by
# default, like the precompiled header: an edit would recompile its whole batch, and a batch
# names its sources by absolute path, so work trees could not share its object.
if(BAIZE_COMPILER_CACHE)
  set(unity_default OFF)
else()
  set(unity_default ON)
endif()
option(BAIZE_UNITY "Compile each target's sources in batches (default: on without ccache)"
  ${unity_default})
set(BAIZE_UNITY_BATCH 8 CACHE STRING "Sources a unity batch holds")
if(BAIZE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${BAIZE_UNITY_BATCH})
  add_compile_options(-Wno-subobject-linkage)
endif()
