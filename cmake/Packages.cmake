# `cpack -G DEB` in a build folder makes two Debian packages from the one build: baize (the game,
# component "game") and baize-relay (the relay and its service, component "relay"). Their library
# dependencies are read off the programs by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME baize)
set(CPACK_PACKAGE_VENDOR "The Baize developers")
# BAIZE_PACKAGE_CONTACT: see cmake/Install.cmake.
set(CPACK_PACKAGE_CONTACT ${BAIZE_PACKAGE_CONTACT})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The relay's settings go to the real /etc of the package, beside /usr (cmake/Install.cmake).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL game relay)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME baize)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Opened at run time rather than linked, so dpkg-shlibdeps cannot see them: libcurl for web
# requests, librsvg and cairo for the pictures, and the fonts the pictures' text is set in.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libcurl4, librsvg2-2, libcairo2, fonts-dejavu-core")
set(CPACK_COMPONENT_GAME_DESCRIPTION "touch-screen 8-ball pool with a cricket batting game
Baize is 8-ball pool against the computer, pass-and-play on one device, or
between two devices on the local network or online through baize-relay, with
a shop of cues and table designs, a sandbox coin store that takes no real
money, and a cricket batting game beside the pool table.")

set(CPACK_DEBIAN_RELAY_PACKAGE_NAME baize-relay)
set(CPACK_DEBIAN_RELAY_PACKAGE_SECTION net)
# Match passwords are hashed with libsodium (dpkg-shlibdeps finds it on the program too).
set(CPACK_DEBIAN_RELAY_PACKAGE_DEPENDS "libsodium23")
set(CPACK_COMPONENT_RELAY_DESCRIPTION "match making and relay server for online Baize matches
baize-relay lists, creates and joins two-player Baize matches and relays the
game's traffic between the two devices of each match, so that neither needs
an open port. Several relays can share one Redis server. The package runs it
as a systemd service with the settings in /etc/baize-relay.")
# The settings file is the operator's: an upgrade keeps their changes (dpkg asks).
file(WRITE ${CMAKE_BINARY_DIR}/packaging/relay-control/conffiles "/etc/baize-relay/baize-relay.conf\n")
set(CPACK_DEBIAN_RELAY_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/relay-control/conffiles)

include(CPack)
