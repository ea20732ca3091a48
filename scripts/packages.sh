# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages each task needs; sourced by the other scripts.
# The ring's sound: libcanberra with its PulseAudio backend (PipeWire desktops
# answer it too) and the freedesktop sound theme, whose alarm event it plays.
BUILD_PACKAGES=(cmake g++ make pkgconf qt6-base-dev libgl-dev fonts-liberation
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop)
# What the end-to-end tests and scripts/screenshots.sh run the program with.
# Debian's pytest runs them; pyatspi reads the accessibility tree, python3-xlib
# the windows and python3-pil the screenshots; orca and speech-dispatcher are
# the screen reader a blind user hears the program through; xmessage
# (x11-utils) is another program's window, xkbevd (x11-xkb-utils) hears the X
# bell, and weston with XWayland is a Wayland desktop.
E2E_PACKAGES=(xvfb xauth xdotool faketime openbox dbus-daemon at-spi2-core python3-pytest
  python3-pyatspi python3-xlib python3-pil orca speech-dispatcher x11-utils x11-xkb-utils
  weston xwayland)
# Drawing the pictures (scripts/draw-pictures.sh), which the tests check too:
# the icon is rendered from its outline with Qt SVG.
PICTURE_PACKAGES=(qt6-svg-dev)
# The wake-up bench (bench/wakeups.py), run by hand: the end-to-end tests' X
# server, window manager and X library, with which it watches the windows.
BENCH_PACKAGES=("${E2E_PACKAGES[@]}")
# Making the Debian package (scripts/package.sh): dpkg-shlibdeps finds the
# libraries it needs, file tells CPack which files are programs.
PACKAGE_PACKAGES=(dpkg-dev file)
# Checking the package: lintian, the desktop-entry and AppStream validators,
# man, ImageMagick's identify for the icons and python3-debian (to read the
# copyright file); and what the package needs at run time besides the
# libraries, so that installing it fetches nothing.
PACKAGE_TEST_PACKAGES=("${PACKAGE_PACKAGES[@]}" lintian desktop-file-utils appstream man-db imagemagick
  python3-debian xdg-utils)
# Besides: a sound server of the tests' own with its recorder, a mock
# logind on a private bus, a headless Wayland compositor with Qt's Wayland
# platform for the choice of window system, and reuse, which checks that
# every file names its licence.
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev python3 clang-format reuse "${E2E_PACKAGES[@]}"
  "${PICTURE_PACKAGES[@]}"
  "${PACKAGE_TEST_PACKAGES[@]}" pulseaudio pulseaudio-utils python3-dbusmock weston qt6-wayland)
# The Windows build, tested under wine: the cross compiler, 64-bit wine
# alone (the programs are 64-bit, so no i386 multiarch), GoogleTest's sources
# to compile with the cross compiler, the icon converter, the fonts the
# windows are drawn with, an X server with a window manager and a faked
# clock for the real program, driven by pytest as the Linux end-to-end
# scenarios are, the installer's and the zip's makers, and a signing tool
# with openssl for the throwaway certificate the installer's signing is
# tested with.
WINDOWS_PACKAGES=(cmake make googletest g++-mingw-w64-x86-64-posix wine wine64 imagemagick
  fonts-liberation xvfb xauth xdotool openbox faketime python3-pytest python3-xlib python3-pil nsis zip
  osslsigncode openssl)
# Qt for Windows, built from Debian's source package (scripts/build-qt-windows.sh):
# the source tools, the build tools, and Debian's Qt for the host tools.
QT_WINDOWS_PACKAGES=(dpkg-dev patch xz-utils cmake ninja-build perl python3
  g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools)
# The Debian 13 build (scripts/test-debian13.sh): mmdebstrap makes its chroot
# on this machine, and the chroot holds what building, the unit and window
# tests (with their private D-Bus, sound server and Wayland desktop) and the
# package need.
DEBIAN13_HOST_PACKAGES=(mmdebstrap util-linux)
DEBIAN13_PACKAGES=("${BUILD_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 xvfb xauth dbus-daemon python3-dbusmock pulseaudio pulseaudio-utils weston xwayland
  qt6-wayland qt6-svg-dev "${PACKAGE_PACKAGES[@]}")
