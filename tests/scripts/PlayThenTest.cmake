# The two set-up scripts in the order a newcomer runs them, on a copy of the tree: the play
# script's build folder must still give the test script its tests, and the other way round.
# Configure-only, so it costs seconds; the sanitized run skips it (the scripts are the same).
add_test(NAME scripts_play_then_test
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play-then-test.sh ${CMAKE_SOURCE_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/play-then-test)
set_tests_properties(scripts_play_then_test PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
