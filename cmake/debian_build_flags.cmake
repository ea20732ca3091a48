# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The hardened build Debian gives its own packages, from dpkg-buildflags with
# every hardening feature on: stack protector, format checks, FORTIFY, RELRO
# and immediate binding (BIND_NOW); PIE is the compiler's default. It applies
# to every target of the Linux build, so the tests run the code as the
# package ships it. The build type still chooses optimisation and debugging
# information, so dpkg's -O2 and -g are left out, and FORTIFY, which needs an
# optimising compiler, is used only where the build type optimises.
find_program(BRISVANE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT BRISVANE_DPKG_BUILDFLAGS)
  message(STATUS "No dpkg-buildflags: building without Debian's hardening flags")
  return()
endif()

# dpkg-buildflags' value of one flag variable, as a list.
function(brisvane_dpkg_buildflags name out)
  # From the source folder, so that its file prefix map names the sources.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${BRISVANE_DPKG_BUILDFLAGS} --get ${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O[0-9sgz]?|g)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

brisvane_dpkg_buildflags(CPPFLAGS brisvane_cppflags)
brisvane_dpkg_buildflags(CXXFLAGS brisvane_cxxflags)
brisvane_dpkg_buildflags(LDFLAGS brisvane_ldflags)
set(brisvane_optimising $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
foreach(flag IN LISTS brisvane_cppflags brisvane_cxxflags)
  if(flag MATCHES "_FORTIFY_SOURCE")
    add_compile_options($<${brisvane_optimising}:${flag}>)
  else()
    add_compile_options(${flag})
  endif()
endforeach()
add_link_options(${brisvane_ldflags})
message(STATUS "Debian's hardening flags: ${brisvane_cppflags} ${brisvane_cxxflags} ${brisvane_ldflags}")
