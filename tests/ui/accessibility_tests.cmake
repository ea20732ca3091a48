# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What a screen reader and a dark desktop theme make of the windows.
brisvane_add_test(window_access_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/accessibility_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dark_palette_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp
  LIBS brisvane_app brisvane_gui_test_main Qt6::Test
  LABELS gui)
