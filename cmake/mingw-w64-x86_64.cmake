# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix-threads compilers):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
# Programs are linked with the C and C++ runtimes built in, so that they need no DLL beyond
# Windows' own. Tests run under Wine when it is installed (CTest's cross-compiling emulator).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TESSARIL_MINGW_PREFIX x86_64-w64-mingw32)

find_program(CMAKE_C_COMPILER NAMES ${TESSARIL_MINGW_PREFIX}-gcc-posix ${TESSARIL_MINGW_PREFIX}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${TESSARIL_MINGW_PREFIX}-g++-posix
  ${TESSARIL_MINGW_PREFIX}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${TESSARIL_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TESSARIL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages (the Tessaril SDK) may lie anywhere, named by CMAKE_PREFIX_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The 64-bit Wine runs the tests; it is not on PATH under its own name on Debian.
find_program(TESSARIL_WINE NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT TESSARIL_WINE)
  find_program(TESSARIL_WINE NAMES wine NO_CMAKE_FIND_ROOT_PATH)
endif()
if(TESSARIL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSARIL_WINE})
endif()
