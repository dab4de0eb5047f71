# The two-process and two-namespace sessions: a small program plays either device.
add_executable(net_peer ${CMAKE_CURRENT_LIST_DIR}/NetPeer.cpp)
target_compile_options(net_peer PRIVATE ${BAIZE_WARNINGS})
target_link_libraries(net_peer PRIVATE baize_app)
target_compile_definitions(test_platform_net PRIVATE NET_PEER="$<TARGET_FILE:net_peer>")
add_dependencies(test_platform_net net_peer)
# Needs root (CI runs as root); without it the test fails and says why.
add_test(NAME net_two_namespaces_slow_lossy_link
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/NetnsRun.sh $<TARGET_FILE:net_peer>)
set_tests_properties(net_two_namespaces_slow_lossy_link PROPERTIES TIMEOUT 240)
