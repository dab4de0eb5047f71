# The real window under Xvfb and Mesa's software renderer: a screenshot of the showcase scene,
# checked for the cloth and each ball's colour where the scene says they are.
pkg_check_modules(SMOKE_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(render_smoke_check ${CMAKE_CURRENT_LIST_DIR}/SmokeCheck.cpp)
target_compile_options(render_smoke_check PRIVATE ${BAIZE_WARNINGS})
target_link_libraries(render_smoke_check PRIVATE PkgConfig::SMOKE_CAIRO)
add_test(NAME render_smoke_showcase_screenshot
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/smoke-render.sh $<TARGET_FILE:baize> $<TARGET_FILE:render_smoke_check>
          ${CMAKE_CURRENT_BINARY_DIR}/smoke)
set_tests_properties(render_smoke_showcase_screenshot PROPERTIES TIMEOUT 120)

# The main menu standing still draws next to no frames (the idle cost of the window).
add_test(NAME render_idle_menu_draws_few_frames
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/idle-menu.sh $<TARGET_FILE:baize>)
set_tests_properties(render_idle_menu_draws_few_frames PROPERTIES TIMEOUT 120)

# A screenshot that cannot be written is a failure with its reason.
add_test(NAME render_screenshot_unwritable_fails
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/screenshot-fails.sh $<TARGET_FILE:baize>
          ${CMAKE_CURRENT_BINARY_DIR}/screenshot-fails)
set_tests_properties(render_screenshot_unwritable_fails PROPERTIES TIMEOUT 120)
