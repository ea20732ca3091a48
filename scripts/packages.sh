# The Debian packages each task needs; sourced by the other scripts.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev libgl-dev fonts-liberation)
# What the end-to-end tests and scripts/screenshots.sh run the program with.
E2E_PACKAGES=(xvfb xauth xdotool faketime x11-utils imagemagick openbox dbus-daemon at-spi2-core python3-pyatspi)
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev python3 clang-format "${E2E_PACKAGES[@]}")
# The Windows build of the plain parts, tested under wine: the cross compiler,
# 64-bit wine alone (the programs are 64-bit, so no i386 multiarch), and
# GoogleTest's sources to compile with the cross compiler.
WINDOWS_PACKAGES=(cmake make googletest g++-mingw-w64-x86-64 wine wine64)
