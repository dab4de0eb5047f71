# The relay tests start baize-relay (and redis-server) as real processes.
target_link_libraries(test_tools_relay PRIVATE baize_relay PkgConfig::ENET PkgConfig::HTTPLIB)
target_compile_definitions(test_tools_relay PRIVATE BAIZE_RELAY_EXE="$<TARGET_FILE:baize-relay>")
add_dependencies(test_tools_relay baize-relay)
