# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows build runs its tests under wine through cmake/wine-run.sh, the
# toolchain's emulator. One wine session serves the whole run: a fixture
# starts it, detached from every test's output, before the first test and
# ends it after the last.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 brisvane_emulator_program)
get_filename_component(brisvane_emulator_name ${brisvane_emulator_program} NAME)
if(NOT brisvane_emulator_name STREQUAL "wine-run.sh")
  return()
endif()

# Creating the prefix takes seconds, so the build does it once, beside the
# compiling. (The test lists are read under wine when ctest starts, before any
# fixture could run.)
set(brisvane_wine_prefix_stamp ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix.stamp)
add_custom_command(OUTPUT ${brisvane_wine_prefix_stamp}
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop
  COMMAND ${CMAKE_COMMAND} -E touch ${brisvane_wine_prefix_stamp}
  DEPENDS ${brisvane_emulator_program}
  COMMENT "Creating the wine prefix for the Windows tests"
  VERBATIM)
add_custom_target(brisvane_wine_prefix ALL DEPENDS ${brisvane_wine_prefix_stamp})

# Wine's desktop is kept open for the whole run: see wine_desktop_keeper.cpp.
add_executable(brisvane_wine_desktop_keeper WIN32 ${CMAKE_CURRENT_LIST_DIR}/wine_desktop_keeper.cpp)
add_test(NAME wine_session_start
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start $<TARGET_FILE:brisvane_wine_desktop_keeper>)
add_test(NAME wine_session_stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session LABELS wine)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session LABELS wine)

# The window tests draw offscreen (wine has no screen for Qt's Windows
# platform without an X server), whose fonts Qt reads from a folder and knows
# only by their own names: there is no Arial, and nothing tells Qt that
# Liberation Sans stands in for it. With Liberation Sans alone in the folder,
# every family the windows ask for comes out as Arial's metric twin, as the
# tests expect. Wine hands the program no Unix variable starting with QT_;
# WINEQT_ arrives as QT_.
file(GLOB brisvane_test_fonts /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf)
if(NOT brisvane_test_fonts)
  message(FATAL_ERROR "The window tests need Liberation Sans (package fonts-liberation)")
endif()
file(COPY ${brisvane_test_fonts} DESTINATION ${CMAKE_BINARY_DIR}/test-fonts)
list(APPEND BRISVANE_TEST_ENVIRONMENT "WINEQT_QPA_FONTDIR=Z:${CMAKE_BINARY_DIR}/test-fonts")

# Wine writes Windows' Unicode file names on the Linux side in the encoding
# of the Unix locale. Under LC_ALL=C, which has only ASCII, a file whose name
# holds any other character cannot be made, so the suite runs in C.UTF-8,
# which wine too takes for the user locale en-US, with ANSI code page 1252.
list(APPEND BRISVANE_TEST_ENVIRONMENT "LC_ALL=C.UTF-8")

# A test that hangs under wine (a dialog nobody sees) fails in a minute.
list(APPEND BRISVANE_TEST_PROPERTIES FIXTURES_REQUIRED wine_session TIMEOUT 60)
# A test program that crashes under wine may still end with status 0 once
# wine's debugger has printed the crash: the crash's own words fail it.
list(APPEND BRISVANE_TEST_PROPERTIES FAIL_REGULAR_EXPRESSION "Unhandled page fault|Unhandled exception|Unhandled stack overflow")
# Listing a test program's tests starts it under wine, which may first have to
# start the session.
set(BRISVANE_TEST_DISCOVERY_TIMEOUT 60)
