# Writes an app's offline worker (sw.js) into its site folder after the app is built: the list
# of the app's own files there and a version made from their contents, so that every changed
# build names a cache of its own. Other apps' subfolders are left out.
#   cmake -DSITE=<folder> -DAPP=<name> -DTEMPLATE=<web_worker.js> -P TessarilWebWorker.cmake
foreach(arg SITE APP TEMPLATE)
  if(NOT ${arg})
    message(FATAL_ERROR "TessarilWebWorker.cmake needs -D${arg}=...")
  endif()
endforeach()

# The files an app's build puts in its folder: the page, script, wasm and packed data, the
# manifest and its icons, the music beside the packed data and the font files.
file(GLOB own RELATIVE ${SITE} ${SITE}/index.* ${SITE}/manifest.webmanifest)
file(GLOB_RECURSE tree RELATIVE ${SITE} ${SITE}/icons/* ${SITE}/Assets/* ${SITE}/fonts/*)
set(files ${own} ${tree})
list(SORT files)

set(digests "")
set(quoted "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  # Each path part escaped as a URL's path wants it (spaces, quotes and the like).
  string(REPLACE "%" "%25" url "${file}")
  string(REPLACE " " "%20" url "${url}")
  string(REPLACE "\"" "%22" url "${url}")
  string(REPLACE "#" "%23" url "${url}")
  string(REPLACE "?" "%3F" url "${url}")
  string(REPLACE "\\" "%5C" url "${url}")
  list(APPEND quoted "\"./${url}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 WEB_VERSION)
list(JOIN quoted ", " WEB_FILES)
set(WEB_APP ${APP})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
