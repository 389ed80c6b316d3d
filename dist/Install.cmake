# SPDX-FileCopyrightText: 2026 Corvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs Corvane the way a Linux desktop expects it and describes the Debian
# package built from the same rules. Included at the very end of the top-level
# CMakeLists.txt, so every target (in particular the archiver) exists by now.
#
#   <prefix>/lib/corvane/corvane       the program
#   <prefix>/lib/corvane/zip.exe       the archiver it starts from its own folder
#   <prefix>/bin/corvane               -> ../lib/corvane/corvane
#   <prefix>/share/applications/corvane.desktop
#   <prefix>/share/icons/hicolor/<size>/apps/corvane.png (+ scalable svg)
#   <prefix>/share/man/man1/corvane.1
#   <prefix>/share/metainfo/org.example.corvane.Corvane.metainfo.xml
# The Debian package (debian/) installs the launcher into games/ instead, as
# Debian keeps the programs of its games section there.

set(CORVANE_PRIVATE_DIR lib/corvane)
set(CORVANE_LAUNCHER_DIR bin CACHE STRING "Where the corvane launcher goes, below the prefix")
set(CORVANE_DIST_DIR ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS corvane RUNTIME DESTINATION ${CORVANE_PRIVATE_DIR})

# Links are made in the build tree and installed as links: file(INSTALL) keeps
# a symbolic link as it is, with DESTDIR and in the Debian package alike. The
# launcher may be a link because Qt finds the program's folder through
# /proc/self/exe, which names the real file in lib/corvane.
set(CORVANE_LINK_DIR ${CMAKE_CURRENT_BINARY_DIR}/dist-links)
file(MAKE_DIRECTORY ${CORVANE_LINK_DIR})
file(CREATE_LINK ../${CORVANE_PRIVATE_DIR}/corvane ${CORVANE_LINK_DIR}/corvane SYMBOLIC)
install(FILES ${CORVANE_LINK_DIR}/corvane DESTINATION ${CORVANE_LAUNCHER_DIR})

install(TARGETS corvane_zip RUNTIME DESTINATION ${CORVANE_PRIVATE_DIR})

install(FILES ${CORVANE_DIST_DIR}/corvane.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/widgets/icon.png
  DESTINATION share/icons/hicolor/32x32/apps RENAME corvane.png)
foreach(size 16 48 64 128 256)
  install(FILES ${CORVANE_DIST_DIR}/icons/corvane-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME corvane.png)
endforeach()
install(FILES ${CORVANE_DIST_DIR}/icons/corvane.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CORVANE_DIST_DIR}/corvane.1 DESTINATION share/man/man1)
install(FILES ${CORVANE_DIST_DIR}/org.example.corvane.Corvane.metainfo.xml DESTINATION share/metainfo)

if(BUILD_TESTING AND NOT install_test IN_LIST CORVANE_NOT_ON_WINDOWS)
  add_test(NAME install_test
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install_test.sh
      ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
  set_tests_properties(install_test PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
endif()
