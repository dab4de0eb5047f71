# The networking layer's decoders under libFuzzer (clang) with AddressSanitizer and
# UndefinedBehaviorSanitizer: game messages (both sides), synchronised variables and discovery
# datagrams. A few seconds each in the test command; the longer run is in the README.
find_program(BAIZE_NET_CLANGXX NAMES clang++ clang++-14)
if(BAIZE_NET_CLANGXX AND NOT BAIZE_SANITIZE)
  set(net_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/netfuzz)
  set(net_fuzz_targets GameMessageFuzz SyncVarFuzz DiscoveryFuzz)
  file(GLOB net_fuzz_deps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/core/*
       ${CMAKE_SOURCE_DIR}/src/platform/net/* ${CMAKE_CURRENT_LIST_DIR}/*Fuzz.cpp
       ${CMAKE_CURRENT_LIST_DIR}/*.h)
  set(net_fuzz_exes "")
  foreach(t ${net_fuzz_targets})
    list(APPEND net_fuzz_exes ${net_fuzz_dir}/${t})
  endforeach()
  add_custom_command(OUTPUT ${net_fuzz_exes}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/BuildFuzzers.sh ${BAIZE_NET_CLANGXX} ${CMAKE_SOURCE_DIR}
            ${net_fuzz_dir}
    DEPENDS ${net_fuzz_deps} ${CMAKE_CURRENT_LIST_DIR}/BuildFuzzers.sh
    COMMENT "Building the networking layer's fuzz targets")
  add_custom_target(net_fuzzers ALL DEPENDS ${net_fuzz_exes})
  foreach(t ${net_fuzz_targets})
    # Leak checks after every input would slow the run a hundredfold (the engine keeps state
    # between inputs); a leak still fails the sanitized test build.
    add_test(NAME fuzz_net_${t}
      COMMAND ${net_fuzz_dir}/${t} -max_total_time=5 -detect_leaks=0 -rss_limit_mb=1024
              -max_len=4096 -print_final_stats=1)
    set_tests_properties(fuzz_net_${t} PROPERTIES TIMEOUT 60)
  endforeach()
endif()
