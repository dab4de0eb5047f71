# Whole matches played by the computer on both sides, headless: twenty seeds, each log checked
# for a winner and a legal sequence of messages, and one seed played twice for the same match,
# first on an empty data folder and then on the profile that run made (in a folder of its own:
# ctest runs these side by side, and seed 11 is among the twenty). Seed 11 once told two matches:
# making the first profile drew from the match's random stream.
add_executable(autoplay_check ${CMAKE_CURRENT_LIST_DIR}/AutoplayCheck.cpp)
target_compile_options(autoplay_check PRIVATE ${BAIZE_WARNINGS})
foreach(seed RANGE 1 20)
  add_test(NAME autoplay_match_seed_${seed}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/AutoplayRun.sh $<TARGET_FILE:baize> $<TARGET_FILE:autoplay_check>
            ${seed} ${CMAKE_CURRENT_BINARY_DIR}/autoplay)
  set_tests_properties(autoplay_match_seed_${seed} PROPERTIES TIMEOUT 300)
endforeach()
add_test(NAME autoplay_match_repeats
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/AutoplayRun.sh $<TARGET_FILE:baize> $<TARGET_FILE:autoplay_check>
          11 ${CMAKE_CURRENT_BINARY_DIR}/autoplay-repeat repeat)
set_tests_properties(autoplay_match_repeats PROPERTIES TIMEOUT 300)
# A headless autoplay run from a fresh data folder without --scene goes through the first launch
# and plays a match to its end.
add_test(NAME autoplay_from_a_fresh_launch
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/AutoplayFromLaunch.sh $<TARGET_FILE:baize>
          ${CMAKE_CURRENT_BINARY_DIR}/autoplay-from-launch)
set_tests_properties(autoplay_from_a_fresh_launch PROPERTIES TIMEOUT 300)

# The levels that decide their shots on a copy of the table: a few whole matches of each against
# itself, checked the same way, and one seed of each played twice in two processes for the same
# match (the decisions count simulated shots, not time, so they cannot differ). Under the
# sanitizers a match of these levels takes two minutes or more, so that build leaves them to the
# plain one; the planner's own tests (tests/players/ShotPlannerTest) run there.
set(planned_levels club pro)
if(BAIZE_SANITIZE)
  set(planned_levels)
endif()
foreach(level ${planned_levels})
  foreach(seed RANGE 1 2)
    add_test(NAME autoplay_match_${level}_seed_${seed}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/AutoplayRun.sh $<TARGET_FILE:baize>
              $<TARGET_FILE:autoplay_check> ${seed} ${CMAKE_CURRENT_BINARY_DIR}/autoplay-${level}
              check ${level})
    set_tests_properties(autoplay_match_${level}_seed_${seed} PROPERTIES TIMEOUT 300)
  endforeach()
  add_test(NAME autoplay_match_${level}_repeats
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/AutoplayRun.sh $<TARGET_FILE:baize>
            $<TARGET_FILE:autoplay_check> 4 ${CMAKE_CURRENT_BINARY_DIR}/autoplay-${level}-repeat
            repeat ${level})
  set_tests_properties(autoplay_match_${level}_repeats PROPERTIES TIMEOUT 300)
endforeach()

# A level that is not one is a bad command line: exit status 2, and the message lists the levels.
foreach(flag ai-level autoplay-level)
  add_test(NAME bad_${flag}_exits_2
    COMMAND bash -c "out=$(\"$0\" --headless --${flag} grandmaster 2>&1); status=$?; \
echo \"$out\"; [ $status -eq 2 ] && echo \"$out\" | grep -q 'beginner, club, pro'"
            $<TARGET_FILE:baize>)
endforeach()
