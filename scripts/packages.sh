# The Debian packages each task needs; sourced by the other scripts.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev libgl-dev fonts-liberation)
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool faketime x11-utils imagemagick)
