# Where `cmake --install` puts Baize, laid out as Debian lays out its games (PREFIX is /usr for the
# packages): the game in PREFIX/games, its pictures and data in PREFIX/share/games/baize (where the
# game looks first, from where it is), the relay in PREFIX/bin, and the desktop's menu entry,
# icons, AppStream metainfo and manual pages under PREFIX/share. Two components, one per package:
# "game" and "relay".
set(BAIZE_APP_ID org.baize.Baize)
set(BAIZE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS baize RUNTIME DESTINATION games COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/games/baize COMPONENT game)
install(FILES ${BAIZE_PACKAGING_DIR}/${BAIZE_APP_ID}.desktop DESTINATION share/applications
  COMPONENT game)
install(FILES ${BAIZE_PACKAGING_DIR}/${BAIZE_APP_ID}.metainfo.xml DESTINATION share/metainfo
  COMPONENT game)
install(FILES ${BAIZE_PACKAGING_DIR}/${BAIZE_APP_ID}.svg
  DESTINATION share/icons/hicolor/scalable/apps COMPONENT game)

install(TARGETS baize-relay RUNTIME DESTINATION bin COMPONENT relay)
# The service (for the packages' /usr/bin/baize-relay) runs the relay as a user systemd makes
# for it, with the settings in /etc/baize-relay.
install(FILES ${BAIZE_PACKAGING_DIR}/baize-relay.service DESTINATION lib/systemd/system
  COMPONENT relay)
# The settings go where Debian puts them for PREFIX /usr (the packages), /etc/baize-relay, and
# under any other prefix (a test's, a user's own) to PREFIX/etc/baize-relay, leaving /etc alone.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(etc /etc/baize-relay)
  else()
    set(etc \${CMAKE_INSTALL_PREFIX}/etc/baize-relay)
  endif()
  file(INSTALL DESTINATION \${etc} TYPE FILE FILES ${BAIZE_PACKAGING_DIR}/baize-relay.conf)"
  COMPONENT relay)

# The hicolor PNG sizes, drawn from the SVG with librsvg at build time.
set(icon_pngs "")
foreach(size 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/${BAIZE_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND svg-to-png ${BAIZE_PACKAGING_DIR}/${BAIZE_APP_ID}.svg ${size} ${png}
    DEPENDS svg-to-png ${BAIZE_PACKAGING_DIR}/${BAIZE_APP_ID}.svg
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()

# Manual pages from each program's own --help and --version (help2man), so they never drift;
# compressed as Debian ships them.
find_program(BAIZE_HELP2MAN help2man REQUIRED)
find_program(BAIZE_GZIP gzip REQUIRED)
function(baize_man_page target section name)
  set(page ${CMAKE_BINARY_DIR}/packaging/man/${target}.${section})
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/man
    COMMAND ${BAIZE_HELP2MAN} --no-info --no-discard-stderr --section=${section}
            --name=${name} --include=${BAIZE_PACKAGING_DIR}/${target}.h2m
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND ${BAIZE_GZIP} -9nf ${page}
    DEPENDS ${target} ${BAIZE_PACKAGING_DIR}/${target}.h2m
    COMMENT "Writing the manual page of ${target}")
  set(BAIZE_MAN_${target} ${page}.gz PARENT_SCOPE)
endfunction()
baize_man_page(baize 6 "8-ball pool and a cricket batting game")
baize_man_page(baize-relay 1 "match making and relaying for online Baize matches")
install(FILES ${BAIZE_MAN_baize} DESTINATION share/man/man6 COMPONENT game)
install(FILES ${BAIZE_MAN_baize-relay} DESTINATION share/man/man1 COMPONENT relay)

# Each package's copyright and changelog, as Debian policy asks of every package. The game has
# no public address yet: .invalid says so (a reserved name that never resolves); a publisher
# names the real one with -DBAIZE_PACKAGE_CONTACT=...
set(BAIZE_PACKAGE_CONTACT "The Baize developers <packages@baize.invalid>" CACHE STRING
  "The Maintainer of the packages and the author of their changelog entries")
set(doc_files "")
foreach(pair "baize;game" "baize-relay;relay")
  list(GET pair 0 package)
  list(GET pair 1 component)
  set(PACKAGE ${package})
  set(VERSION ${PROJECT_VERSION})
  set(CONTACT ${BAIZE_PACKAGE_CONTACT})
  set(changelog ${CMAKE_BINARY_DIR}/packaging/doc/${package}/changelog)
  configure_file(${BAIZE_PACKAGING_DIR}/changelog.in ${changelog} @ONLY)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${BAIZE_GZIP} -9nkf ${changelog}
    DEPENDS ${changelog} COMMENT "Compressing the changelog of ${package}")
  list(APPEND doc_files ${changelog}.gz)
  install(FILES ${BAIZE_PACKAGING_DIR}/copyright ${changelog}.gz
    DESTINATION share/doc/${package} COMPONENT ${component})
endforeach()

add_custom_target(install_files ALL DEPENDS ${doc_files} DEPENDS ${icon_pngs} ${BAIZE_MAN_baize}
  ${BAIZE_MAN_baize-relay})
