# Whole LAN matches between two headless processes, the computer on both sides: twenty seeds on
# loopback, and one between two network namespaces over a slow, lossy link (skipped without
# root). Each run has ports of its own, free when it starts and below the kernel's ephemeral
# range (free_test_port hands them out as the test programs pick theirs). Under the sanitizers a
# match takes half a minute or more instead of a second, so that build plays four seeds of each
# kind: the same code paths, checked for memory faults, while the plain build plays all twenty.
if(BAIZE_SANITIZE)
  set(lan_match_seeds 4)
else()
  set(lan_match_seeds 20)
endif()
add_executable(free_test_port ${CMAKE_CURRENT_LIST_DIR}/FreeTestPort.cpp)
target_compile_options(free_test_port PRIVATE ${BAIZE_WARNINGS})
target_include_directories(free_test_port PRIVATE ${CMAKE_SOURCE_DIR}/tests)
foreach(seed RANGE 1 ${lan_match_seeds})
  add_test(NAME lan_match_seed_${seed}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/LanMatchRun.sh $<TARGET_FILE:baize>
            $<TARGET_FILE:free_test_port> ${seed}
            ${CMAKE_CURRENT_BINARY_DIR}/lan-match)
  set_tests_properties(lan_match_seed_${seed} PROPERTIES TIMEOUT 240)
endforeach()
# The same seeds through the LAN lobby: Host on one device, Join on the game the other lists.
foreach(seed RANGE 1 ${lan_match_seeds})
  add_test(NAME lan_match_through_lobby_seed_${seed}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/LanMatchRun.sh $<TARGET_FILE:baize>
            $<TARGET_FILE:free_test_port> ${seed}
            ${CMAKE_CURRENT_BINARY_DIR}/lan-lobby-match lobby)
  set_tests_properties(lan_match_through_lobby_seed_${seed} PROPERTIES TIMEOUT 240)
endforeach()
# A host left waiting 30 s of the wall clock before the other device starts: the host waits for
# a person (one run: it takes half a minute by design).
add_test(NAME lan_match_host_waits_30_seconds
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/LanMatchRun.sh $<TARGET_FILE:baize>
            $<TARGET_FILE:free_test_port> 3
            ${CMAKE_CURRENT_BINARY_DIR}/lan-lobby-wait lobby-wait)
set_tests_properties(lan_match_host_waits_30_seconds PROPERTIES TIMEOUT 300)
# A whole match while forged connection requests pour in at the host, 10,000 a second from
# 127.0.0.2 for the first ten seconds: the joiner (from 127.0.0.1) still gets its seat.
add_executable(connect_flood ${CMAKE_CURRENT_LIST_DIR}/ConnectFloodTool.cpp)
target_compile_options(connect_flood PRIVATE ${BAIZE_WARNINGS})
target_include_directories(connect_flood PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(connect_flood PRIVATE Threads::Threads)
add_test(NAME lan_match_under_connection_flood
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/LanMatchRun.sh $<TARGET_FILE:baize>
            $<TARGET_FILE:free_test_port> 3
          ${CMAKE_CURRENT_BINARY_DIR}/lan-match-flood flood $<TARGET_FILE:connect_flood>)
set_tests_properties(lan_match_under_connection_flood PROPERTIES TIMEOUT 240)
add_test(NAME lan_match_slow_lossy_link
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/LanMatchRun.sh $<TARGET_FILE:baize>
            $<TARGET_FILE:free_test_port> 7
          ${CMAKE_CURRENT_BINARY_DIR}/lan-match-netns netns)
set_tests_properties(lan_match_slow_lossy_link PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

# The in-process tests start the game itself as the other device.
target_compile_definitions(test_network PRIVATE BAIZE_BIN="$<TARGET_FILE:baize>")
add_dependencies(test_network baize)

# A headless device against one in a window under Xvfb keeps the windowed device's time (each
# run lasts its twelve seconds of game clock).
foreach(role host join)
  add_test(NAME lan_match_headless_${role}_keeps_a_windowed_devices_time
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/MixedPaceRun.sh $<TARGET_FILE:baize>
            $<TARGET_FILE:free_test_port> ${CMAKE_CURRENT_BINARY_DIR}/mixed-pace ${role})
  set_tests_properties(lan_match_headless_${role}_keeps_a_windowed_devices_time PROPERTIES
    TIMEOUT 200 SKIP_RETURN_CODE 77)
endforeach()
