# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Copies the files into a folder and gives the copies the time of
# SOURCE_DATE_EPOCH when the build has one (scripts/package.sh and
# scripts/test-windows.sh set it from the last commit), so that the archives
# made of them (the .zip, the installer) keep the same file times from every
# checkout of one commit. The originals keep their own times, which the build
# compares to know what is up to date.
#   cmake -DFILES=a;b -DDESTINATION=folder -P stage_with_source_date.cmake
file(MAKE_DIRECTORY ${DESTINATION})
file(COPY ${FILES} DESTINATION ${DESTINATION})
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(copies)
  foreach(each IN LISTS FILES)
    get_filename_component(name ${each} NAME)
    list(APPEND copies ${DESTINATION}/${name})
  endforeach()
  execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${copies} COMMAND_ERROR_IS_FATAL ANY)
endif()
