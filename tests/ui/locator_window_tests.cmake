# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The player and song locators, the credits window and the homepage command.
# What the lists browse differs on Windows (drive letters, programs ending in
# .exe, short paths), which has its own version of the browsing tests.
# Under wine, in the parallel suite, where every test shares one wine
# server, picking drive after drive takes some 10 s (1 s alone), and five
# times that on a loaded machine: those tests get a longer bound than wine's
# usual minute.
if(WIN32)
  set(locator_browsing_test ${CMAKE_CURRENT_LIST_DIR}/locator_window_win32_test.cpp)
  set(locator_test_properties TIMEOUT 180)
else()
  set(locator_browsing_test ${CMAKE_CURRENT_LIST_DIR}/locator_window_test.cpp)
  set(locator_test_properties)
endif()
brisvane_add_test(locator_window_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/credits_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/locator_layout_test.cpp
    ${locator_browsing_test}
  LIBS brisvane_app brisvane_gui_test_main Qt6::Test
  LABELS gui
  PROPERTIES ${locator_test_properties})
