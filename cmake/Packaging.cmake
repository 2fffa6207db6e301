# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` puts in place, installed under /usr. Its run-time
# dependencies are found by dpkg-shlibdeps from the programs themselves.
# scripts/check-package.sh builds it and checks it with lintian.
set(CPACK_PACKAGE_NAME lumcraft8)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "LumCraft8")
# The same contact as in data/changelog and data/copyright.
set(LUM_PACKAGE_CONTACT "LumCraft8 contributors <lumcraft8@example.org>" CACHE STRING
  "The package's maintainer, as Name <address>")
set(CPACK_PACKAGE_CONTACT "${LUM_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "editor, emulator and command-line tool for an LED moving-message sign")
# One string, not a list (a list would join its parts with ";"); CPack puts
# the summary above it and writes each line as a line of the paragraph.
set(CPACK_PACKAGE_DESCRIPTION
  "LumCraft8 prepares messages for the Svetoryad 8 LED moving-message sign:
lumcraft8 composes and checks them, lumsim8 previews them as the sign plays
them, and lumtool compiles, renders, lists and uploads them from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files and folders with the modes Debian wants, whatever the umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Qt's Russian texts for the standard dialogs and Qt's SVG image reader (a
# plug-in, so no library dependency names it); the windows work without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqt6svg6")
include(CPack)
