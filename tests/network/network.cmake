# The match finder's tests start baize-relay as a real process, and one plays a hostile relay
# over ENet by hand.
target_link_libraries(test_network PRIVATE PkgConfig::ENET)
target_include_directories(test_network PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools/relay)
target_compile_definitions(test_network PRIVATE BAIZE_RELAY_EXE="$<TARGET_FILE:baize-relay>")
add_dependencies(test_network baize-relay)
# The online matches run the game itself, two processes at a time.
target_compile_definitions(test_network PRIVATE BAIZE_EXE="$<TARGET_FILE:baize>")
add_dependencies(test_network baize)
