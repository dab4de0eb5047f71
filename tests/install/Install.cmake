# `cmake --install` into a temporary prefix, then the installed game plays a whole match from a
# folder outside the source tree while the tree's own assets are out of reach, and the installed
# relay reads the settings file its package ships.
if(BAIZE_PACKAGING)
  add_test(NAME install_then_play_from_the_prefix
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/InstallRun.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
            $<TARGET_FILE:free_test_port>)
  set_tests_properties(install_then_play_from_the_prefix PROPERTIES TIMEOUT 240
    SKIP_RETURN_CODE 77)
  add_test(NAME install_relay_settings_file_names_every_setting
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/RelayConfigKeys.sh $<TARGET_FILE:baize-relay>
            ${CMAKE_SOURCE_DIR}/packaging/baize-relay.conf)
endif()
