# The Debian packages each task needs; sourced by the other scripts.
# The ring's sound: libcanberra with its PulseAudio backend (PipeWire desktops
# answer it too) and the freedesktop sound theme, whose alarm event it plays.
BUILD_PACKAGES=(cmake g++ make pkgconf qt6-base-dev libgl-dev fonts-liberation
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop)
# Besides the test tools and the X server: a sound server of the tests' own
# with its recorder and sox to measure it, and a mock logind on a private bus.
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool faketime x11-utils imagemagick openbox dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  pulseaudio pulseaudio-utils sox python3-dbusmock)
# The Windows build of the plain parts, tested under wine: the cross compiler,
# 64-bit wine alone (the programs are 64-bit, so no i386 multiarch), and
# GoogleTest's sources to compile with the cross compiler.
WINDOWS_PACKAGES=(cmake make googletest g++-mingw-w64-x86-64 wine wine64)
