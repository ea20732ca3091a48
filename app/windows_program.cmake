# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# brisvane.exe: a GUI program (no console), statically linked against the
# static Qt, with the icon, an application manifest and a version as Windows
# resources; its stripped copy, a .zip of it and the installer are made from
# it (installer/).
set_target_properties(brisvane PROPERTIES WIN32_EXECUTABLE ON)

# Windows wants the icon as one .ico holding it in the sizes Windows shows:
# title bars and lists, the desktop, large icon views.
find_program(BRISVANE_CONVERT convert REQUIRED)
set(BRISVANE_ICON_FILE ${CMAKE_CURRENT_BINARY_DIR}/brisvane.ico)
set(brisvane_icon_pictures)
foreach(picture icon_16.png icon_24.png icon.png icon_48.png icon_256.png)
  list(APPEND brisvane_icon_pictures ${PROJECT_SOURCE_DIR}/ui/pictures/${picture})
endforeach()
add_custom_command(OUTPUT ${BRISVANE_ICON_FILE}
  COMMAND ${BRISVANE_CONVERT} ${brisvane_icon_pictures} ${BRISVANE_ICON_FILE}
  DEPENDS ${brisvane_icon_pictures}
  COMMENT "Making the program's Windows icon"
  VERBATIM)
# Who publishes the program and whose copyright it is, one and the same name
# as in every file's copyright line; the version resource and the installer
# show both.
set(BRISVANE_PUBLISHER "The Brisvane developers")
set(BRISVANE_LEGAL_COPYRIGHT "Copyright (C) 2026 The Brisvane developers. License: GPL-3.0-or-later")
set_property(GLOBAL PROPERTY BRISVANE_PUBLISHER ${BRISVANE_PUBLISHER})
set_property(GLOBAL PROPERTY BRISVANE_LEGAL_COPYRIGHT ${BRISVANE_LEGAL_COPYRIGHT})
set(BRISVANE_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/brisvane.exe.manifest)
configure_file(brisvane.exe.manifest.in ${BRISVANE_MANIFEST_FILE} @ONLY)
configure_file(brisvane.rc.in ${CMAKE_CURRENT_BINARY_DIR}/brisvane.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/brisvane.rc PROPERTIES
  OBJECT_DEPENDS "${BRISVANE_ICON_FILE};${BRISVANE_MANIFEST_FILE}")
target_sources(brisvane PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/brisvane.rc)
# The installer shows the same icon.
add_custom_target(brisvane_windows_icon DEPENDS ${BRISVANE_ICON_FILE})
set_property(GLOBAL PROPERTY BRISVANE_ICON_FILE ${BRISVANE_ICON_FILE})
