# SPDX-License-Identifier: GPL-3.0-or-later
# Adds the compiler and linker flags that dpkg-buildflags gives for C++ to every target, as a
# Debian package build would. Without DEB_BUILD_MAINT_OPTIONS in the environment every
# hardening feature is on (hardening=+all: bindnow as well as the defaults). Run in the source
# folder, so that its -ffile-prefix-map strips the source and build paths from the binaries.

find_program(TAMBERLO_DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
if(NOT TAMBERLO_DPKG_BUILDFLAGS_EXECUTABLE)
    message(FATAL_ERROR "TAMBERLO_DPKG_BUILDFLAGS is on, but dpkg-buildflags is not installed "
        "(Debian package dpkg-dev)")
endif()

set(_tamberlo_maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
if(_tamberlo_maint_options STREQUAL "")
    set(_tamberlo_maint_options "hardening=+all")
endif()

foreach(_tamberlo_kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${_tamberlo_maint_options}"
            ${TAMBERLO_DPKG_BUILDFLAGS_EXECUTABLE} --get ${_tamberlo_kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE _tamberlo_flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE _tamberlo_result)
    if(NOT _tamberlo_result EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${_tamberlo_kind} failed: ${_tamberlo_result}")
    endif()
    separate_arguments(_tamberlo_flags UNIX_COMMAND "${_tamberlo_flags}")
    set(TAMBERLO_DPKG_${_tamberlo_kind} ${_tamberlo_flags})
endforeach()

add_compile_options(${TAMBERLO_DPKG_CPPFLAGS} ${TAMBERLO_DPKG_CXXFLAGS})
add_link_options(${TAMBERLO_DPKG_LDFLAGS})
message(STATUS "dpkg-buildflags: ${TAMBERLO_DPKG_CPPFLAGS} ${TAMBERLO_DPKG_CXXFLAGS}; "
    "linker: ${TAMBERLO_DPKG_LDFLAGS}")
