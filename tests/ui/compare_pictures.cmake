# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

cmake_minimum_required(VERSION 3.16)
# Draws every picture into OUTPUT with DRAW and checks that SOURCE holds the same PNGs, byte for
# byte, and no others: a picture changed in the generator or in icon.svg must be redrawn
# (scripts/draw-pictures.sh) and committed with the change.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${DRAW} ${SOURCE}/icon.svg ${OUTPUT} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "draw_pictures failed (${drawn})")
endif()
file(GLOB drawn_files RELATIVE ${OUTPUT} ${OUTPUT}/*.png)
file(GLOB committed_files RELATIVE ${SOURCE} ${SOURCE}/*.png)
set(faults)
foreach(name IN LISTS drawn_files)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name} ${SOURCE}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND faults "${name} differs from what the generator draws (${OUTPUT}/${name})")
  endif()
endforeach()
foreach(name IN LISTS committed_files)
  if(NOT name IN_LIST drawn_files)
    list(APPEND faults "${name} is not drawn by the generator")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The committed pictures are not the generator's:\n  ${text}\n"
          "Redraw them with: bash scripts/draw-pictures.sh")
endif()
