# Innings batted by the autoplay batter, headless: twenty seeds, each log checked (the game ends
# by itself, in one of its three ways, and the score is the sum of the balls told).
foreach(seed RANGE 1 20)
  add_test(NAME cricket_autoplay_seed_${seed}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/CricketAutoplayRun.sh $<TARGET_FILE:baize> ${seed}
            ${CMAKE_CURRENT_BINARY_DIR}/cricket-autoplay)
  set_tests_properties(cricket_autoplay_seed_${seed} PROPERTIES TIMEOUT 120)
endforeach()

# Broken team files, each told and leading back to the pool game.
add_test(NAME cricket_bad_team_files
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/BadTeamFile.sh $<TARGET_FILE:baize> ${CMAKE_SOURCE_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/cricket-bad-teams)
set_tests_properties(cricket_bad_team_files PROPERTIES TIMEOUT 300)
