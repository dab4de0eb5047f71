# Whole LAN matches between two headless processes, the computer on both sides: twenty seeds on
# loopback, and one between two network namespaces over a slow, lossy link (skipped without
# root). Each run has a port of its own.
foreach(seed RANGE 1 20)
  add_test(NAME lan_match_seed_${seed}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/LanMatchRun.sh $<TARGET_FILE:baize> ${seed}
            ${CMAKE_CURRENT_BINARY_DIR}/lan-match)
  set_tests_properties(lan_match_seed_${seed} PROPERTIES TIMEOUT 240)
endforeach()
# The same twenty through the LAN lobby: Host on one device, Join on the game the other lists.
foreach(seed RANGE 1 20)
  add_test(NAME lan_match_through_lobby_seed_${seed}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/LanMatchRun.sh $<TARGET_FILE:baize> ${seed}
            ${CMAKE_CURRENT_BINARY_DIR}/lan-lobby-match lobby)
  set_tests_properties(lan_match_through_lobby_seed_${seed} PROPERTIES TIMEOUT 240)
endforeach()
add_test(NAME lan_match_slow_lossy_link
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/LanMatchRun.sh $<TARGET_FILE:baize> 7
          ${CMAKE_CURRENT_BINARY_DIR}/lan-match-netns netns)
set_tests_properties(lan_match_slow_lossy_link PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

# The in-process tests start the game itself as the other device.
target_compile_definitions(test_network PRIVATE BAIZE_BIN="$<TARGET_FILE:baize>")
add_dependencies(test_network baize)
