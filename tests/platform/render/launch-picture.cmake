# The launch picture kept from one launch's first frame and shown as the next one's (real window
# under Xvfb and Mesa's software renderer).
add_executable(render_launch_picture_check ${CMAKE_CURRENT_LIST_DIR}/LaunchPictureCheck.cpp)
target_compile_options(render_launch_picture_check PRIVATE ${BAIZE_WARNINGS})
target_link_libraries(render_launch_picture_check PRIVATE baize_app PkgConfig::EPOXY PkgConfig::SDL2
  PkgConfig::X11)
add_test(NAME render_launch_picture_round_trip
  COMMAND bash -c "xvfb-run -a -n $((300 + $$ % 600)) -s '-screen 0 1280x720x24' \"$0\" \"$1\""
          $<TARGET_FILE:render_launch_picture_check> ${CMAKE_CURRENT_BINARY_DIR}/launch-picture)
set_tests_properties(render_launch_picture_round_trip PROPERTIES TIMEOUT 120
  ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
