# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` puts in place, installed under /usr. Its run-time
# dependencies are found by dpkg-shlibdeps from the programs themselves.
set(CPACK_PACKAGE_NAME lumcraft8)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "LumCraft8")
set(CPACK_PACKAGE_CONTACT "LumCraft8 developers <lumcraft8@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor, emulator and command-line tool for an LED moving-message sign")
set(CPACK_PACKAGE_DESCRIPTION
  "LumCraft8 prepares messages for the Svetoryad 8 LED moving-message sign:\n"
  "lumcraft8 composes and checks them, lumsim8 previews them as the sign plays\n"
  "them, and lumtool compiles, renders, lists and uploads them from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Russian texts for the standard dialogs and Qt's SVG image reader (a
# plug-in, so no library dependency names it); the windows work without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqt6svg6")
include(CPack)
