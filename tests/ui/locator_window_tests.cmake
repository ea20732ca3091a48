# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The player and song locators, the credits window and the homepage command.
# What the lists browse differs on Windows (drive letters, programs ending in
# .exe, short paths), which has its own version of the browsing tests.
if(WIN32)
  set(locator_browsing_test ${CMAKE_CURRENT_LIST_DIR}/locator_window_win32_test.cpp)
else()
  set(locator_browsing_test ${CMAKE_CURRENT_LIST_DIR}/locator_window_test.cpp)
endif()
brisvane_add_test(locator_window_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/credits_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/locator_layout_test.cpp
    ${locator_browsing_test}
  LIBS brisvane_app brisvane_gui_test_main Qt6::Test
  LABELS gui)
