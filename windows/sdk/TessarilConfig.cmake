# The Tessaril runtime for Windows (the SDK's CMake package): Tessaril::tessaril (the core and its
# headers), Tessaril::win32 (the Win32 window backend, which also runs --headless), and
# Tessaril::main (the ready command line as the program's main). Build with mingw-w64: MSYS2's
# on Windows, or Debian's with the SDK's cmake/mingw-w64-x86_64.cmake toolchain file.
#   find_package(Tessaril REQUIRED COMPONENTS win32)
#   add_executable(hello WIN32 hello.cpp)
#   target_link_libraries(hello PRIVATE Tessaril::tessaril Tessaril::win32 Tessaril::main)
#   tessaril_windows_app(hello ASSETS ${CMAKE_CURRENT_SOURCE_DIR}/Assets)
get_filename_component(_tessaril_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(Tessaril_INCLUDE_DIR "${_tessaril_prefix}/include")
set(Tessaril_SKINS_DIR "${_tessaril_prefix}/share/tessaril/skins")
set(Tessaril_FONTS_DIR "${_tessaril_prefix}/share/tessaril/fonts")

if(NOT TARGET Tessaril::tessaril)
  add_library(Tessaril::win32_backend STATIC IMPORTED)
  set_target_properties(Tessaril::win32_backend PROPERTIES
    IMPORTED_LOCATION "${_tessaril_prefix}/lib/libtessaril_win32.a"
    INTERFACE_LINK_LIBRARIES "gdi32;user32;winmm;msacm32;shell32")
  # The core calls the platform only through the backend it is linked with.
  add_library(Tessaril::tessaril STATIC IMPORTED)
  set_target_properties(Tessaril::tessaril PROPERTIES
    IMPORTED_LOCATION "${_tessaril_prefix}/lib/libtessaril.a"
    INTERFACE_INCLUDE_DIRECTORIES "${Tessaril_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES Tessaril::win32_backend)
  add_library(Tessaril::main STATIC IMPORTED)
  set_target_properties(Tessaril::main PROPERTIES
    IMPORTED_LOCATION "${_tessaril_prefix}/lib/libtessaril_main.a"
    INTERFACE_LINK_LIBRARIES Tessaril::tessaril)
  add_library(Tessaril::win32 INTERFACE IMPORTED)
  set_target_properties(Tessaril::win32 PROPERTIES
    INTERFACE_LINK_LIBRARIES "Tessaril::tessaril;Tessaril::win32_backend")
  # On Windows the window backend runs headless too: the headless component is the same one.
  add_library(Tessaril::headless INTERFACE IMPORTED)
  set_target_properties(Tessaril::headless PROPERTIES
    INTERFACE_LINK_LIBRARIES Tessaril::win32)
endif()

set(Tessaril_FOUND TRUE)
foreach(_component ${Tessaril_FIND_COMPONENTS})
  if(_component STREQUAL "win32" OR _component STREQUAL "headless")
    set(Tessaril_${_component}_FOUND TRUE)
  else()
    set(Tessaril_${_component}_FOUND FALSE)
    if(Tessaril_FIND_REQUIRED_${_component})
      set(Tessaril_FOUND FALSE)
      set(Tessaril_NOT_FOUND_MESSAGE
        "the Windows SDK has the components win32 and headless, not ${_component}")
    endif()
  endif()
endforeach()

# Makes TARGET a Windows program that needs no DLL beyond Windows' own, with its Assets\ (when
# given) and the shipped fonts in Fonts\ beside it, as the runtime looks for them.
function(tessaril_windows_app target)
  cmake_parse_arguments(ARG "" "ASSETS" "" ${ARGN})
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${Tessaril_FONTS_DIR} $<TARGET_FILE_DIR:${target}>/Fonts
    VERBATIM)
  if(ARG_ASSETS)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${ARG_ASSETS} $<TARGET_FILE_DIR:${target}>/Assets
      VERBATIM)
  endif()
endfunction()
