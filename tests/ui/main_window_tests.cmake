# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The main window and the alert window, driven through their controls.
brisvane_add_test(main_window_tests
  SOURCES
    main_window_test.cpp
    main_window_look_test.cpp
    main_window_menus_test.cpp
    program_test.cpp
    single_window_test.cpp
    tick_cursor_blink_test.cpp
  LIBS brisvane_app brisvane_gui_test_main Qt6::Test
  LABELS gui)
