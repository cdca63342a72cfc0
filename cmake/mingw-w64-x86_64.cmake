# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 toolchain. The POSIX-thread
# flavour of the compilers is the one whose libstdc++ has std::thread and std::mutex, which
# Qt needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAMBERLO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAMBERLO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAMBERLO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAMBERLO_MINGW_TRIPLET}-windres)

# Headers, libraries and CMake packages come from the target's tree only; programs that
# run during the build come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TAMBERLO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
