# Needs root for its tmpfs (in a mount namespace of its own); skipped without (status 77).
add_test(NAME e2e_full_data_disk
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/full-disk.sh $<TARGET_FILE:baize>
          ${CMAKE_CURRENT_BINARY_DIR}/full-disk)
set_tests_properties(e2e_full_data_disk PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
