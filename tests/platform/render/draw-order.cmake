# The world is drawn beneath every screen-space panel, pop-up and overlay, with the cached layer
# on and off (real window under Xvfb and Mesa's software renderer).
pkg_check_modules(ORDER_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(render_draw_order_check ${CMAKE_CURRENT_LIST_DIR}/DrawOrderCheck.cpp)
target_compile_options(render_draw_order_check PRIVATE ${BAIZE_WARNINGS})
target_link_libraries(render_draw_order_check PRIVATE baize_test_support PkgConfig::ORDER_CAIRO)
add_test(NAME render_world_beneath_screens
  COMMAND bash -c "xvfb-run -a -n $((300 + $$ % 600)) -s '-screen 0 1280x800x24' \"$0\" \"$1\""
          $<TARGET_FILE:render_draw_order_check> ${CMAKE_CURRENT_BINARY_DIR}/draw-order)
set_tests_properties(render_world_beneath_screens PROPERTIES TIMEOUT 180
  ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
