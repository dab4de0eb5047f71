# Read only in a ThreadSanitizer build folder (BAIZE_TSAN; scripts/test.sh makes build-tsan).
# The code that runs threads is the platform's: the art worker that makes pictures (librsvg,
# cairo, pango and fontconfig beneath it), web requests and URL opening; and the relay's threads
# (tools/relay: its relay threads, its directory's, its metrics page). Their tests are one
# small program that links only the platform libraries those need, so the folder builds in a
# few minutes: none of the game is compiled for it. Every report fails the test unless
# tsan.supp explains it.
set(BAIZE_THREAD_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/../platform/render/ArtTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../platform/web/InternetCheckTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../platform/web/OpenUrlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../tools/relay/RelayNodeThreadsTest.cpp)
add_executable(test_threads ${BAIZE_THREAD_TESTS})
target_compile_options(test_threads PRIVATE ${BAIZE_WARNINGS})
target_include_directories(test_threads PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(test_threads PRIVATE baize_render baize_web baize_data baize_core
  baize_relay GTest::gtest_main)
set(BAIZE_TSAN_ENV
  "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${CMAKE_CURRENT_LIST_DIR}/tsan.supp")
gtest_discover_tests(test_threads DISCOVERY_TIMEOUT 120
  PROPERTIES TIMEOUT 600 LABELS threads ENVIRONMENT "${BAIZE_TSAN_ENV}")

# The real window on the screens that make the most pictures, with the GL driver's threads
# beside the art worker and the game's: opt-in, since it compiles the whole game.
if(BAIZE_TSAN_WINDOW)
  add_test(NAME threads_window_runs_clean
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window-runs.sh $<TARGET_FILE:baize>
            ${CMAKE_CURRENT_BINARY_DIR}/window-runs)
  set_tests_properties(threads_window_runs_clean PROPERTIES TIMEOUT 900 LABELS threads
    ENVIRONMENT "${BAIZE_TSAN_ENV}")
endif()
