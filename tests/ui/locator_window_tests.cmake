# The player and song locators, the credits window and the homepage command.
brisvane_add_test(locator_window_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/credits_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/locator_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/locator_window_test.cpp
  LIBS brisvane_ui brisvane_gui_test_main Qt6::Test
  LABELS gui)
