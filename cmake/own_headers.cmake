# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# brisvane_own_headers(TARGET): TARGET and the targets that link it find the
# headers of TARGET's own folder as "folder/name.h", and no others through it.
#
# Each library's include root is a folder of its own in the build tree that
# holds one link, named like the source folder, to that folder. A source file
# reaches another folder's headers only when its target links that folder's
# library, so an include across a boundary the link lines do not allow is a
# build error, and the link lines are the one table of what may use what.
function(brisvane_own_headers target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
