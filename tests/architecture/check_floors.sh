#!/usr/bin/env bash
# Checks the floors of docs/architecture.md against every #include of runtime/ and game/: a file
# includes only headers of its own floor or of floors below it, a window or sound library only
# from inside runtime/platform/, a backend's own headers only from that backend (or a host), and
# the game nothing of the runtime but its public interface. Prints each offending line.
# Usage: check_floors.sh SOURCE_DIR
set -uo pipefail
cd "${1:-.}" || exit 2

# The floors from the bottom up; the subsystems share one.
floor_of() {  # floor_of FOLDER -> its rank, or nothing for a folder that is no floor
  case "$1" in
    include) echo 0 ;;
    platform) echo 1 ;;
    core) echo 2 ;;
    display | input | text | sound | files) echo 3 ;;
    shell) echo 4 ;;
    tools) echo 5 ;;
    host) echo 6 ;;
  esac
}

# The public headers live in runtime/include/ and are included by their bare names.
public_header() { [ "$1" = tessaril.h ] || [ "$1" = tessaril_host.h ]; }

# Libraries of a platform, which only the backends may include.
platform_library='^(SDL[_.a-zA-Z0-9]*|fontconfig/.*|ft2build|freetype/.*|mpg123|png|windows|winsock2|mmsystem|msacm|emscripten.*|X11/.*)\.h$'

problems=0
complain() {
  echo "$1"
  problems=$((problems + 1))
}

while IFS= read -r file; do
  rel=${file#runtime/}
  folder=${rel%%/*}
  rank=$(floor_of "$folder")
  [ -n "$rank" ] || continue
  sub=${rel#platform/}
  sub=${sub%%/*}
  while IFS=: read -r line text; do
    target=$(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' <<<"$text")
    system=$(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>.*/\1/p' <<<"$text")
    # A host may include its own platform's entry-point header (the page's emscripten.h).
    if [ -n "$system" ] && [[ "$system" =~ $platform_library ]] && [ "$folder" != platform ] &&
      { [ "$folder" != host ] || [[ ! "$system" =~ ^emscripten ]]; }; then
      complain "$file:$line: only runtime/platform/ may include <$system>"
    fi
    [ -n "$target" ] || continue
    public_header "$target" && continue
    to=${target%%/*}
    to_rank=$(floor_of "$to")
    [ -n "$to_rank" ] || continue  # a generated file of the build
    if [ "$to_rank" -gt "$rank" ]; then
      complain "$file:$line: the $folder floor includes \"$target\" from the $to floor above it"
    fi
    # platform/NAME/ is one backend; codec/ and mixer/ hold the portable codecs and the software
    # mixer every backend may use.
    if [ "$to" = platform ]; then
      backend=${target#platform/}
      if [ "$backend" != "${backend%%/*}" ]; then
        backend=${backend%%/*}
        if [ "$backend" != codec ] && [ "$backend" != mixer ] && [ "$folder" != host ] &&
          { [ "$folder" != platform ] || [ "$sub" != "$backend" ]; }; then
          complain "$file:$line: \"$target\" belongs to the $backend backend alone"
        fi
      fi
    fi
  done < <(grep -n '#[[:space:]]*include' "$file")
done < <(git ls-files 'runtime/*.cpp' 'runtime/*.h' 'runtime/*.inc')

# The game sees the runtime's public interface only.
while IFS=: read -r file line text; do
  target=$(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' <<<"$text")
  [ -n "$target" ] || continue
  public_header "$target" && continue
  [ -f "game/$target" ] && continue
  complain "$file:$line: the game includes \"$target\"; it may use only tessaril.h and its own files"
done < <(git ls-files 'game/*.cpp' 'game/*.h' | xargs grep -n '#[[:space:]]*include')

if [ "$problems" -gt 0 ]; then
  echo "$problems include(s) break the floors of docs/architecture.md"
  exit 1
fi
echo "every include keeps to its floor"
