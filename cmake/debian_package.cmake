# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh
# builds first) makes brisvane_<version>_<arch>.deb of everything the build
# installs, under /usr.
include(GNUInstallDirs)
set(BRISVANE_MAINTAINER "Brisvane developers <developers@brisvane.example.org>")

# A Debian package's own documents: its copyright and its changelog.
set(package_docs ${CMAKE_INSTALL_DATADIR}/doc/brisvane)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/debian/changelog > ${PROJECT_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(brisvane_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${package_docs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Brisvane developers")
set(CPACK_PACKAGE_CONTACT ${BRISVANE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BRISVANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BRISVANE_HOMEPAGE_URL})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily alarm clock that starts your own MP3 player")
# The long description below the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Brisvane is a small desktop alarm clock. Type a wake-up time, pick AM or PM
and set the alarm: it is armed daily for as long as the program runs. When
it rings, Brisvane sounds the desktop's alarm, shows WAKE UP on its
full-screen alert window and starts your own MP3 player with the song you
chose. While an alarm is armed, it keeps the machine from idling into sleep.")
# The libraries come from the binary's own needs (libqt6gui6 holds Qt's X11
# platform plugin, xcb, itself). Besides them: Qt's other platform plugins,
# which libqt6gui6 only recommends, so that an install without recommends
# offers the same platforms as one with them; the fonts its windows name (Arial's stand-in Liberation Sans); and xdg-open, which
# opens the homepage in the user's web browser; and libcanberra, which the
# program opens at its first ring rather than links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, xdg-utils, libcanberra0")
# libcanberra's PulseAudio backend, through which PulseAudio and PipeWire
# desktops play the alarm sound (the sound theme comes with libcanberra).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse")

# Stripping (CPack's, for the package) leaves the compilers' notes in the
# .comment and .note sections, which nothing reads; they go too, as Debian's
# own packaging removes them. This runs after the program is installed.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(
      COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/brisvane\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
include(CPack)
