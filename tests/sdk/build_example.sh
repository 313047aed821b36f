#!/usr/bin/env bash
# Builds examples/hello from outside the source tree, against the runtime as installed from this
# build tree: once with its own CMakeLists.txt (find_package(Tessaril)) and once with a plain
# compiler call through pkg-config. The headless test program (hello_headless, the runtime with
# the headless backend alone) must link no display, window-system or sound-output library; it is
# run with the journal and its state, the pixels of its pictures on the screen, the click it
# plays and the name it saves are checked.
#
# Usage: build_example.sh BUILD_DIR SOURCE_DIR CXX BUILD_TYPE [COMPILER_LAUNCHER]
set -uo pipefail
build_dir=$1
source_dir=$2
cxx=$3
build_type=${4:-Release}
launcher=${5:-}
example="$source_dir/examples/hello"

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaril-sdk.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/licences.sh"
# jq's verdict on a JSON file; the file is shown when it says no.
json() {  # json FILE EXPRESSION
  jq -e "$2" "$1" >/dev/null 2>&1 && return 0
  echo "  $2 is not true of $(cat "$1" 2>/dev/null || echo "a missing $1")"
  return 1
}
# A pixel of a PNG as RRGGBB.
pixel_is() {  # pixel_is FILE X Y RRGGBB
  local got
  got=$(convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null)
  [ "$got" = "$4" ] && return 0
  echo "  pixel ($2, $3) of $(basename "$1") is '$got', not $4"
  return 1
}
# Whether the samples of a WAV file (after its 44-byte header) are anything but silence.
sounds() { [ "$(tail -c +45 "$1" | tr -d '\0' | wc -c)" -gt 0 ]; }
silent() { ! sounds "$1"; }
lacks() { ! grep -rqF "$1" "$2"; }  # lacks TEXT FOLDER

for tool in jq convert pkg-config; do
  command -v "$tool" >/dev/null || stop "$tool is not installed (scripts/packages.txt)" /dev/null
done

# ---- The runtime installed into a prefix of its own ----
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  stop "cmake --install of the build tree" "$work/install.log"

# ---- Configured and built with CMake, as its README says ----
configure=(-S "$example" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$build_type"
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
[ -n "$launcher" ] && configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
cmake "${configure[@]}" >"$work/configure.log" 2>&1 || stop "configuring examples/hello" \
  "$work/configure.log"
cmake --build "$work/build" >"$work/build.log" 2>&1 || stop "building examples/hello" \
  "$work/build.log"
hello="$work/build/hello_headless"
check "the package comes from the prefix" \
  grep -qx "Tessaril_DIR:PATH=$prefix/lib/cmake/Tessaril" "$work/build/CMakeCache.txt"
check "the build uses nothing from the source tree" \
  lacks "$source_dir/runtime" "$work/build/CMakeFiles/hello.dir"
check "Assets/ lies beside the executable" test -f "$work/build/Assets/ball.png"

# ---- The backends chosen at link time ----
# Libraries of a display, a window system or a sound output that a headless program must not need.
window_libraries='libSDL2|libX11|libxcb|libXext|libasound|libpulse|libwayland|libGL'
# grep reads all of ldd's output: with -q it would stop at the first match, and ldd's broken
# pipe would then fail the pipeline.
links_window() { ldd "$1" | grep -E "$window_libraries" >/dev/null; }
links_none() { ! links_window "$1"; }
check "the headless test program links no display or sound library" links_none "$hello"
ldd "$hello" | grep -E "$window_libraries"
check "the window build links SDL2" links_window "$work/build/hello"
for program in "$work/build/hello" "$hello"; do
  check "$(basename "$program") loads no GPL library" loads_no_copyleft_library "$program"
done

# ---- The journal: two presses, two drags of the ball, a name typed and entered ----
"$hello" --headless --replay "$example/hello.journal" --frames 100 \
  --state "$work/end.json" --screenshot "$work/end.png" \
  --state-at 22:"$work/f22.json" --screenshot-at 22:"$work/f22.png" \
  --state-at 44:"$work/f44.json" --audio-capture "$work/run.wav" \
  >"$work/run.out" 2>"$work/run.err"
check "the journal run exits 0" test $? -eq 0
check "the journal run writes no diagnostic" test ! -s "$work/run.err"
[ -s "$work/run.err" ] && head -n 5 "$work/run.err"

# Frame 22: the tap has counted, the second press is still held (its picture shows).
check "a tap counts once" json "$work/f22.json" '.presses == 1 and .frames == 22'
check "the held button shows its pressed picture" pixel_is "$work/f22.png" 28 104 C96F05
# Frame 44: the ball was dragged past the play area's top-right corner and stopped there.
check "the ball stays inside the play area" json "$work/f44.json" \
  '.presses == 2 and .ball == {"x": 412, "y": 52}'
check "the end state" json "$work/end.json" \
  '.frames == 100 and .presses == 2 and .ball == {"x": 321, "y": 172}'
check "the typed name and the greeting of Enter" json "$work/end.json" \
  '.name == "Ada" and .greeting == "Hello, Ada!"'
check "the ball is drawn where it was dragged" pixel_is "$work/end.png" 349 200 FF6B6B
check "the ball's first place shows the play area" pixel_is "$work/end.png" 381 181 233A5E
check "the released button shows its normal picture" pixel_is "$work/end.png" 28 104 F59E0B
check "the name field has its picture under it" pixel_is "$work/end.png" 232 183 FFFFFF
check "the presses played the click" sounds "$work/run.wav"

# ---- AppExit keeps the name in Documents/, the next start shows it ----
printf '%s\n' '5 tap 267 213' '6 char 66 1' '7 char 111' '8 char 27' >"$work/exit.journal"
"$hello" --headless --replay "$work/exit.journal" --frames 30 >/dev/null 2>"$work/exit.err"
check "a run left by Escape exits 0" test $? -eq 0
check "AppExit saved the name" test "$(cat "$work/build/Documents/name.txt" 2>/dev/null)" = Bo
"$hello" --headless --frames 1 --state "$work/restart.json" >/dev/null 2>&1
check "the next start shows the saved name" json "$work/restart.json" \
  '.name == "Bo" and .greeting == "Hello, Bo!"'

# ---- The example's pytest, through the Python module as installed ----
module="$prefix/share/tessaril/python"
check "the control module is installed" test -f "$module/tessaril_control.py"
PYTHONPATH="$module" PYTHONDONTWRITEBYTECODE=1 HELLO="$hello" /usr/bin/python3 -m pytest -q \
  -p no:cacheprovider "$example/test_hello.py" >"$work/pytest.log" 2>&1
pytest_status=$?
check "examples/hello/test_hello.py passes" test "$pytest_status" -eq 0
[ "$pytest_status" -eq 0 ] || tail -n 30 "$work/pytest.log"

# ---- The same source compiled through pkg-config, run with --folder ----
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
flags=$(pkg-config --cflags --libs tessaril-main tessaril-headless 2>"$work/pc.log") ||
  stop "pkg-config tessaril-main tessaril-headless" "$work/pc.log"
mkdir -p "$work/pc/folder"
# shellcheck disable=SC2086  # the flags are words
$launcher "$cxx" -std=c++20 -Wall -Wextra -Werror "$example/hello.cpp" -o "$work/pc/hello" \
  $flags >"$work/pc.log" 2>&1 || stop "compiling with pkg-config's flags: $flags" "$work/pc.log"
cp -r "$example/Assets" "$work/pc/folder/"
"$work/pc/hello" --headless --folder "$work/pc/folder" --frames 5 --state "$work/pc.json" \
  --audio-capture "$work/pc.wav" >/dev/null 2>"$work/pc.err"
check "the pkg-config build runs" test $? -eq 0 -a ! -s "$work/pc.err"
check "the pkg-config headless build links no display or sound library" \
  links_none "$work/pc/hello"
check "the pkg-config build starts fresh in its folder" json "$work/pc.json" \
  '.frames == 5 and .presses == 0 and .name == "" and .ball == {"x": 352, "y": 152}'
check "no press, no click" silent "$work/pc.wav"

report_checks
