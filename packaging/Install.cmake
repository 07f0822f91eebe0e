# Install rules and the Debian package. Included from the top CMakeLists.txt, which
# sets the layout (ZINDORRA_INSTALL_BINDIR, ZINDORRA_INSTALL_RESOURCEDIR).
set(_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(_out ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS zindorra RUNTIME DESTINATION ${ZINDORRA_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ ${ZINDORRA_GENERATED_RESOURCES}/
        DESTINATION ${ZINDORRA_INSTALL_RESOURCEDIR})

# The desktop entry names the program by its full installed path (a game's folder is
# not on every session's PATH); the prefix is known only when installing, so the entry
# is written then (a package's prefix is the package's, not the build's).
set(ZINDORRA_PROGRAM "@ZINDORRA_PROGRAM@")
configure_file(${_pkg}/zindorra.desktop.in ${_out}/${ZINDORRA_APP_ID}.desktop.in @ONLY)
include(${_pkg}/Metainfo.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_pkg}/screenshots/captions.txt)
zindorra_write_metainfo(${_pkg}/zindorra.metainfo.xml.in ${_out}/${ZINDORRA_APP_ID}.metainfo.xml
                        ${_pkg}/screenshots/captions.txt)
install(CODE "
  set(ZINDORRA_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${ZINDORRA_INSTALL_BINDIR}/zindorra\")
  configure_file(\"${_out}/${ZINDORRA_APP_ID}.desktop.in\" \"${_out}/${ZINDORRA_APP_ID}.desktop\" @ONLY)
")
install(FILES ${_out}/${ZINDORRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_out}/${ZINDORRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/Icons/zindorra.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ZINDORRA_APP_ID}.svg)
# A tree that takes its content from another takes that tree's icons too.
if(ZINDORRA_CONTENT_FROM)
  set(_icon_dir ${ZINDORRA_CONTENT_FROM}/icons/hicolor)
else()
  set(_icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
endif()
install(DIRECTORY ${_icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor OPTIONAL)

# The manual page, the copyright file and the changelog, compressed as Debian wants
# (no time stamp in the gzip header, so the package is the same at every build).
find_program(ZINDORRA_GZIP gzip REQUIRED)
configure_file(${_pkg}/changelog.in ${_out}/changelog @ONLY)
add_custom_command(OUTPUT ${_out}/zindorra.6.gz
                   COMMAND ${ZINDORRA_GZIP} -9n -c ${_pkg}/zindorra.6 > ${_out}/zindorra.6.gz
                   DEPENDS ${_pkg}/zindorra.6 VERBATIM)
add_custom_command(OUTPUT ${_out}/changelog.gz
                   COMMAND ${ZINDORRA_GZIP} -9n -c ${_out}/changelog > ${_out}/changelog.gz
                   DEPENDS ${_out}/changelog VERBATIM)
add_custom_target(zindorra_docs ALL DEPENDS ${_out}/zindorra.6.gz ${_out}/changelog.gz)
install(FILES ${_out}/zindorra.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_pkg}/copyright ${_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zindorra)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zindorra)
set(CPACK_PACKAGE_VENDOR "The Zindorra developers")
set(CPACK_PACKAGE_CONTACT "${ZINDORRA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZINDORRA_MAINTAINER}")
if(ZINDORRA_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZINDORRA_HOMEPAGE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dinosaur grill restaurant game")
# Lines of the long description stay under 80 columns (CPack keeps the line breaks).
set(CPACK_PACKAGE_DESCRIPTION "Grill the meat to the right grade and serve hungry dinosaur guests
before they lose their patience; grow a small grill into a busy
restaurant with a temple of twenty units.
.
Plays with the mouse, the keyboard or a gamepad. Needs no network and
shows no advertisements.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the program itself (dpkg-shlibdeps reads what it links);
# the CJK faces are loaded through fontconfig, which no linker sees.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
# Stripped: the package is for players; the build tree keeps the debug program.
set(CPACK_STRIP_FILES ON)
include(CPack)
