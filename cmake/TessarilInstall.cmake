# Installing the runtime for apps built outside this tree: the static libraries (the core, one
# per backend, the ready main), the two headers, the device skins it embeds, a CMake package
# with a component per backend and pkg-config files, and the Python module that drives an app
# through its control channel.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TESSARIL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tessaril)

install(TARGETS tessaril tessaril_main EXPORT TessarilTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Each backend is a component of the package with targets of its own, so that an app that asks
# for the headless backend alone needs none of the window's libraries to configure.
install(TARGETS tessaril_headless tessaril_headless_backend tessaril_no_window
  EXPORT TessarilHeadlessTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS tessaril_sdl tessaril_sdl_backend
  EXPORT TessarilSdlTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/runtime/include/tessaril.h
  ${CMAKE_SOURCE_DIR}/runtime/include/tessaril_host.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TESSARIL_SKIN_PICTURES)
  install(FILES ${TESSARIL_SKIN_PICTURES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaril/skins)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/runtime/python/tessaril_control.py
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tessaril/python)

install(EXPORT TessarilTargets NAMESPACE Tessaril:: DESTINATION ${TESSARIL_CMAKE_DIR})
install(EXPORT TessarilHeadlessTargets NAMESPACE Tessaril:: DESTINATION ${TESSARIL_CMAKE_DIR})
install(EXPORT TessarilSdlTargets NAMESPACE Tessaril:: DESTINATION ${TESSARIL_CMAKE_DIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/TessarilConfig.cmake.in
  ${CMAKE_BINARY_DIR}/TessarilConfig.cmake INSTALL_DESTINATION ${TESSARIL_CMAKE_DIR})
# Independent of the pointer size, so that a 32-bit browser build (emscripten) can use the
# package's web part; the static libraries themselves are for this machine.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TessarilConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${CMAKE_BINARY_DIR}/TessarilConfig.cmake
  ${CMAKE_BINARY_DIR}/TessarilConfigVersion.cmake DESTINATION ${TESSARIL_CMAKE_DIR})

# The runtime is static, so its libraries are plain requirements, not private ones. A sanitized
# build hands its sanitizer flags on as well.
string(JOIN " " TESSARIL_PC_LINK_FLAGS ${TESSARIL_SANITIZER_FLAGS})
# The prefix as seen from the pkg-config folder, which lies deeper under a multiarch libdir.
file(RELATIVE_PATH TESSARIL_PC_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" TESSARIL_PC_PREFIX "${TESSARIL_PC_PREFIX}")
foreach(pc tessaril tessaril-main tessaril-headless tessaril-sdl)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/${pc}.pc.in ${CMAKE_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# For building apps for the browser (emcmake cmake): the package then compiles the runtime with
# its browser backend from these sources, with the skin drawn by this build.
set(TESSARIL_WEB_SOURCE_DIR ${CMAKE_INSTALL_DATADIR}/tessaril/web-source)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/TessarilWeb.cmake ${CMAKE_SOURCE_DIR}/cmake/TessarilWebWorker.cmake
  DESTINATION ${TESSARIL_CMAKE_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/runtime/ DESTINATION ${TESSARIL_WEB_SOURCE_DIR}/runtime
  FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.inc" PATTERN "*.js" PATTERN "*.html"
  PATTERN "sdl" EXCLUDE PATTERN "linux" EXCLUDE PATTERN "win32" EXCLUDE PATTERN "no_sockets" EXCLUDE
  PATTERN "main.cpp" EXCLUDE)
if(TESSARIL_GENERATED_SOURCES)
  install(FILES ${TESSARIL_GENERATED_SOURCES} DESTINATION ${TESSARIL_WEB_SOURCE_DIR})
endif()
