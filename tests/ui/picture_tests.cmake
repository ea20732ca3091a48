# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The pictures: the windows show the ones drawn for the screen's scale, once at scale 1 and once
# on a screen scaled by 2; and, on Linux, the committed files themselves.
brisvane_add_test(picture_scale_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_scale_test.cpp
  LIBS brisvane_app brisvane_gui_test_main Qt6::Test
  LABELS gui)
target_compile_definitions(picture_scale_tests PRIVATE BRISVANE_SCREEN_SCALE=1)

add_library(brisvane_scaled_gui_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/scaled_gui_test_main.cpp)
target_link_libraries(brisvane_scaled_gui_test_main PUBLIC Qt6::Widgets GTest::gtest)
target_link_libraries(brisvane_scaled_gui_test_main PRIVATE brisvane_test_support)
if(WIN32)
  target_link_libraries(brisvane_scaled_gui_test_main PUBLIC Qt6::QOffscreenIntegrationPlugin)
endif()
brisvane_add_test(picture_scale_2x_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_scale_test.cpp
  LIBS brisvane_app brisvane_scaled_gui_test_main Qt6::Test
  LABELS gui)
target_compile_definitions(picture_scale_2x_tests PRIVATE BRISVANE_SCREEN_SCALE=2)

if(NOT WIN32)
  set(pictures_dir ${PROJECT_SOURCE_DIR}/ui/pictures)
  brisvane_add_test(picture_files_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_files_test.cpp
    LIBS Qt6::Gui GTest::gtest_main
    LABELS gui)
  target_compile_definitions(picture_files_tests PRIVATE BRISVANE_PICTURES_DIR="${pictures_dir}")

  # The committed pictures are what the generator draws from the committed sources.
  add_test(NAME pictures_up_to_date
    COMMAND ${CMAKE_COMMAND} -DDRAW=$<TARGET_FILE:draw_pictures> -DSOURCE=${pictures_dir}
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/pictures_drawn
            -P ${CMAKE_CURRENT_LIST_DIR}/compare_pictures.cmake)
  set_tests_properties(pictures_up_to_date PROPERTIES
    LABELS gui ENVIRONMENT "${BRISVANE_TEST_ENVIRONMENT}")
endif()
