# A frame drawn on the cached layer looks exactly like the same frame drawn whole (real window
# under Xvfb and Mesa's software renderer).
pkg_check_modules(LAYER_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(render_cached_layer_check ${CMAKE_CURRENT_LIST_DIR}/CachedLayerCheck.cpp)
target_compile_options(render_cached_layer_check PRIVATE ${BAIZE_WARNINGS})
target_link_libraries(render_cached_layer_check PRIVATE baize_app PkgConfig::LAYER_CAIRO)
add_test(NAME render_cached_layer_matches_whole_frame
  COMMAND bash -c "xvfb-run -a -n $((300 + $$ % 600)) -s '-screen 0 1280x720x24' \"$0\" \"$1\""
          $<TARGET_FILE:render_cached_layer_check> ${CMAKE_CURRENT_BINARY_DIR}/cached-layer)
set_tests_properties(render_cached_layer_matches_whole_frame PROPERTIES TIMEOUT 180
  ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
