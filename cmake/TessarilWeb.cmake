# Building apps for the browser with emscripten (configure with `emcmake cmake`).
#
#   tessaril_web_runtime(SOURCE_DIR <tessaril source tree> SKIN_DATA <generated skin_data.cpp>)
#     makes the runtime for the page: `tessaril` (the core), `tessaril_web_backend` (the browser
#     backend and its codecs), `tessaril_web_host` (the app's `main` in the page) and
#     `tessaril_web`, which links all three.
#   tessaril_add_web_app(<name> SOURCES <files...> ASSETS <folder> OUTPUT_DIRECTORY <folder>
#                        [TITLE <text>] [SHORT_NAME <text>] [HELP <text>]
#                        [FONTS <font files...>] [ICON_192 <png>] [ICON_512 <png>])
#     builds the app as a static site in OUTPUT_DIRECTORY: index.html, index.js, index.wasm,
#     index.data (the Assets folder but its MP3 files), Assets/ (the MP3 files, which the page
#     fetches and starts decoding the moment it opens) and fonts/ (the native-font files the
#     app may use), sw.js (the worker that keeps the app's files for offline play, named by a
#     version made from their contents) and, with the icons, manifest.webmanifest and icons/
#     (the app installs on phones and desktops). Any plain static web server can serve the
#     folder, in any subfolder: every address in it is relative.
include_guard(GLOBAL)

set(TESSARIL_WEB_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# The native-font files the alias table can lead to, found on a Debian system.
set(TESSARIL_WEB_FONT_DIRS /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/dejavu)

set(TESSARIL_WEB_STB_DIR /usr/include/stb CACHE PATH "Where the stb headers are")

# Compile options every web object needs. C++ exceptions are left off: the runtime catches
# only std::bad_alloc (allocations whose sizes are bounded beforehand), and emscripten's
# exceptions would send every call that has destructors through a JavaScript trampoline.
# Running out of memory stops the page instead of being reported. -O3 with wasm SIMD lets the
# drawing loops vectorise (every browser of the last three years runs SIMD); bulk memory makes
# memcpy and memset single instructions instead of loops and calls out to JavaScript.
set(TESSARIL_WEB_COMPILE_OPTIONS -O3 -msimd128 -mbulk-memory)
# Nothing in C++ waits for the browser: the page loads the fonts and decodes the music before
# the app starts (run dependencies), so the build needs no Asyncify and calls into wasm are
# plain calls. -O3 must be given to the link too.
set(TESSARIL_WEB_LINK_OPTIONS -O3 -msimd128 -mbulk-memory
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sIMPORTED_MEMORY=1
  -sENVIRONMENT=web -sMINIFY_HTML=0 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,allocateUTF8)

function(tessaril_web_runtime)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;SKIN_DATA" "" ${ARGN})
  set(rt ${ARG_SOURCE_DIR}/runtime)
  # The core: every floor above the platform contract, as on the desktop.
  file(GLOB core CONFIGURE_DEPENDS ${rt}/core/*.cpp ${rt}/display/*.cpp ${rt}/input/*.cpp
    ${rt}/text/*.cpp ${rt}/sound/*.cpp ${rt}/files/*.cpp ${rt}/shell/*.cpp ${rt}/tools/*.cpp)
  add_library(tessaril STATIC ${core} ${rt}/host/host.cpp ${ARG_SKIN_DATA})
  target_include_directories(tessaril PUBLIC ${rt}/include PRIVATE ${rt})
  target_compile_options(tessaril PUBLIC ${TESSARIL_WEB_COMPILE_OPTIONS})
  # The browser backend with its codecs and the platform floor's portable part.
  file(GLOB web CONFIGURE_DEPENDS ${rt}/platform/web/*.cpp ${rt}/platform/*.cpp)
  # GIF recording is the desktop's own code: it needs only the C++ standard library.
  set(gif ${rt}/platform/codec/gif_writer.cpp ${rt}/platform/codec/gif_lzw.cpp
    ${rt}/platform/codec/colour_quantiser.cpp)
  add_library(tessaril_web_backend STATIC ${web} ${gif} ${rt}/platform/codec/stb_pictures.cpp
    ${rt}/platform/codec/common_png.cpp ${rt}/platform/codec/stb_png_reader.cpp
    ${rt}/platform/codec/stb_png_writer.cpp
    ${rt}/platform/mixer/headless_audio.cpp
    ${rt}/platform/posix/system_files.cpp)
  target_include_directories(tessaril_web_backend PRIVATE ${rt})
  # The stb picture decoder and writer, from Debian's libstb-dev.
  target_include_directories(tessaril_web_backend SYSTEM PRIVATE ${TESSARIL_WEB_STB_DIR})
  target_compile_options(tessaril_web_backend PUBLIC ${TESSARIL_WEB_COMPILE_OPTIONS})
  # The page host: the app's main() in the browser.
  add_library(tessaril_web_host STATIC ${rt}/host/web_host.cpp)
  target_include_directories(tessaril_web_host PRIVATE ${rt})
  target_link_libraries(tessaril_web_host PUBLIC tessaril)
  # What an app links: the core, the browser backend and the page host.
  add_library(tessaril_web INTERFACE)
  target_link_libraries(tessaril_web INTERFACE tessaril_web_host tessaril tessaril_web_backend)
  add_library(Tessaril::web ALIAS tessaril_web)
  set_property(GLOBAL PROPERTY TESSARIL_WEB_PAGE_DIR ${rt}/platform/web)
endfunction()

function(tessaril_add_web_app name)
  cmake_parse_arguments(ARG "" "ASSETS;OUTPUT_DIRECTORY;TITLE;SHORT_NAME;HELP;ICON_192;ICON_512"
    "SOURCES;FONTS" ${ARGN})
  if(NOT ARG_TITLE)
    set(ARG_TITLE ${name})
  endif()
  if(NOT ARG_SHORT_NAME)
    set(ARG_SHORT_NAME ${name})
  endif()
  if(NOT ARG_HELP)
    set(ARG_HELP "Press and drag with the mouse or a finger; type on the keyboard.")
  endif()
  get_property(page_dir GLOBAL PROPERTY TESSARIL_WEB_PAGE_DIR)
  set(WEB_TITLE ${ARG_TITLE})
  set(WEB_HELP ${ARG_HELP})
  # The page starts loading every font file it ships at once.
  string(REPLACE ";" " " WEB_FONTS "${ARG_FONTS}")
  # The music files stay out of the packed data: they lie beside it under their asset paths,
  # so that the page can fetch each one and have the browser decode it while the rest of the
  # app downloads. The page learns their paths (";" between them) from its head.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${ARG_ASSETS}/*)
  set(music ${assets})
  list(FILTER music INCLUDE REGEX "\\.[mM][pP]3$")
  set(music_paths)
  foreach(file ${music})
    file(RELATIVE_PATH relative ${ARG_ASSETS} ${file})
    list(APPEND music_paths Assets/${relative})
  endforeach()
  set(WEB_MUSIC "${music_paths}")
  string(REPLACE "&" "&amp;" WEB_MUSIC "${WEB_MUSIC}")
  string(REPLACE "\"" "&quot;" WEB_MUSIC "${WEB_MUSIC}")
  string(REPLACE "<" "&lt;" WEB_MUSIC "${WEB_MUSIC}")
  set(WEB_HEAD_EXTRA "")
  if(ARG_ICON_192 AND ARG_ICON_512)
    tessaril_web_manifest(${ARG_OUTPUT_DIRECTORY} "${ARG_TITLE}" "${ARG_SHORT_NAME}")
    set(WEB_HEAD_EXTRA "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n<link rel=\"apple-touch-icon\" href=\"icons/icon-192.png\">")
  endif()
  set(shell ${CMAKE_CURRENT_BINARY_DIR}/${name}_shell.html)
  configure_file(${page_dir}/web_shell.html ${shell} @ONLY)

  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tessaril_web)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME index SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  target_link_options(${name} PRIVATE ${TESSARIL_WEB_LINK_OPTIONS}
    --pre-js ${page_dir}/web_page.js --shell-file ${shell}
    "SHELL:--preload-file ${ARG_ASSETS}@/Assets" "SHELL:--exclude-file *.[mM][pP]3")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${page_dir}/web_page.js ${shell})
  # The assets are packed at link time: a changed asset links the app again.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${assets})
  foreach(file ${music})
    file(RELATIVE_PATH relative ${ARG_ASSETS} ${file})
    get_filename_component(folder ${ARG_OUTPUT_DIRECTORY}/Assets/${relative} DIRECTORY)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${folder}
      VERBATIM)
  endforeach()

  set(fonts)
  foreach(font ${ARG_FONTS})
    find_file(font_path_${font} ${font} PATHS ${TESSARIL_WEB_FONT_DIRS} NO_DEFAULT_PATH
      NO_CMAKE_FIND_ROOT_PATH)
    if(NOT font_path_${font})
      message(FATAL_ERROR "font file ${font} not found in ${TESSARIL_WEB_FONT_DIRS}")
    endif()
    list(APPEND fonts ${font_path_${font}})
  endforeach()
  if(fonts)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIRECTORY}/fonts
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${fonts} ${ARG_OUTPUT_DIRECTORY}/fonts
      VERBATIM)
  endif()
  if(ARG_ICON_192 AND ARG_ICON_512)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIRECTORY}/icons
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ARG_ICON_192}
        ${ARG_OUTPUT_DIRECTORY}/icons/icon-192.png
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ARG_ICON_512}
        ${ARG_OUTPUT_DIRECTORY}/icons/icon-512.png
      VERBATIM)
  endif()
  # Last: the offline worker lists the files above and takes its version from their contents.
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSITE=${ARG_OUTPUT_DIRECTORY} -DAPP=${name}
      -DTEMPLATE=${page_dir}/web_worker.js -P ${TESSARIL_WEB_CMAKE_DIR}/TessarilWebWorker.cmake
    VERBATIM)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${page_dir}/web_worker.js)
endfunction()

# The web app manifest: the name, the icons, a window of its own once installed, the page's
# colours. Written at configure time into the site folder.
function(tessaril_web_manifest folder title short_name)
  foreach(var title short_name)
    string(REPLACE "\\" "\\\\" ${var} "${${var}}")
    string(REPLACE "\"" "\\\"" ${var} "${${var}}")
  endforeach()
  file(CONFIGURE OUTPUT ${folder}/manifest.webmanifest @ONLY CONTENT [=[{
  "name": "@title@",
  "short_name": "@short_name@",
  "start_url": "./",
  "scope": "./",
  "display": "standalone",
  "background_color": "#2b2f36",
  "theme_color": "#2b2f36",
  "icons": [
    {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png"},
    {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png"}
  ]
}
]=])
endfunction()
