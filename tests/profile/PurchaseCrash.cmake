# The purchase stream the crash test kills again and again (tests/profile/PurchaseCrashTest.cpp).
add_executable(purchase_stream ${CMAKE_CURRENT_LIST_DIR}/PurchaseStream.cpp)
target_compile_options(purchase_stream PRIVATE ${BAIZE_WARNINGS})
target_link_libraries(purchase_stream PRIVATE baize_app)
add_dependencies(test_profile purchase_stream)
target_compile_definitions(test_profile PRIVATE
  BAIZE_PURCHASE_STREAM="$<TARGET_FILE:purchase_stream>")
