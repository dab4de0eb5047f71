# The relay's control-message decoder under libFuzzer (clang), with AddressSanitizer and
# UndefinedBehaviorSanitizer; a few seconds in the test command, longer runs by hand (README).
find_program(BAIZE_CLANGXX NAMES clang++ clang++-14)
if(BAIZE_CLANGXX AND NOT BAIZE_SANITIZE)
  set(fuzz_srcs ${CMAKE_CURRENT_LIST_DIR}/RelayProtocolFuzz.cpp
      ${CMAKE_SOURCE_DIR}/src/platform/net/RelayProtocol.cpp
      ${CMAKE_SOURCE_DIR}/src/platform/net/ByteStream.cpp)
  set(fuzz_exe ${CMAKE_CURRENT_BINARY_DIR}/fuzz_relay_protocol)
  add_custom_command(OUTPUT ${fuzz_exe}
    COMMAND ${BAIZE_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -I${CMAKE_SOURCE_DIR}/src ${fuzz_srcs} -o ${fuzz_exe}
    DEPENDS ${fuzz_srcs} ${CMAKE_SOURCE_DIR}/src/platform/net/RelayProtocol.h
            ${CMAKE_SOURCE_DIR}/src/platform/net/NetCodec.h
            ${CMAKE_SOURCE_DIR}/src/platform/net/ByteStream.h
    COMMENT "Building the relay protocol fuzzer")
  # Named apart from the program it builds: a target named like a file another rule writes is
  # two rules for one file to Ninja.
  add_custom_target(relay_protocol_fuzzer ALL DEPENDS ${fuzz_exe})
  add_test(NAME fuzz_relay_protocol
    COMMAND ${fuzz_exe} -max_total_time=5 -rss_limit_mb=1024 -max_len=4096 -print_final_stats=1)
  set_tests_properties(fuzz_relay_protocol PROPERTIES TIMEOUT 60)
endif()
