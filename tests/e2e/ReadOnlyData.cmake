# A data folder that can be read but not written keeps the saved profile (two short headless runs).
add_test(NAME e2e_read_only_data_folder
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/read-only-data.sh $<TARGET_FILE:baize>
          ${CMAKE_CURRENT_BINARY_DIR}/read-only-data)
set_tests_properties(e2e_read_only_data_folder PROPERTIES TIMEOUT 120)
