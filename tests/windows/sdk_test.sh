#!/usr/bin/env bash
# The Windows SDK zip on its own: unpacked into an empty folder, it cross-builds the hello example
# with its own CMake package and toolchain file, and the hello.exe made so replays the example's
# journal under Wine to the state the example's README gives.
# Usage: sdk_test.sh SDK.zip
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
zip="$(realpath "$1")"
source "$here/../support/checks.sh"
work=$(mktemp -d /tmp/tessaril-windows-sdk.XXXXXX)
trap 'rm -rf "$work"' EXIT
expected='{"frames":126,"presses":2,"ball":{"x":321,"y":172},"name":"Ada","greeting":"Hello, Ada!"}'

(cd "$work" && unzip -q "$zip") || { echo "FAILED: the SDK does not unpack"; exit 1; }
sdk=$(echo "$work"/tessaril-sdk-*-windows)
for part in include/tessaril.h include/tessaril_host.h lib/libtessaril.a lib/libtessaril_win32.a \
  lib/libtessaril_main.a lib/cmake/Tessaril/TessarilConfig.cmake cmake/mingw-w64-x86_64.cmake \
  share/tessaril/skins/skin_landscape.png docs/api.md examples/hello/README.md; do
  check "the SDK holds $part" test -f "$sdk/$part"
done
cmake -S "$sdk/examples/hello" -B "$work/build" -DCMAKE_PREFIX_PATH="$sdk" \
  -DCMAKE_TOOLCHAIN_FILE="$sdk/cmake/mingw-w64-x86_64.cmake" >"$work/build.log" 2>&1 &&
  cmake --build "$work/build" >>"$work/build.log" 2>&1
check "hello cross-builds from the unpacked SDK alone" test -f "$work/build/hello.exe" || tail -n 30 "$work/build.log"
(cd "$work/build" && "$here/wine.sh" ./hello.exe --headless \
  --replay "$sdk/examples/hello/hello.journal" --state state.json >run.log 2>&1)
check "the SDK's hello.exe replays its journal" test $? -eq 0
check "to the README's state" test "$(cat "$work/build/state.json" 2>/dev/null)" = "$expected"
report_checks
