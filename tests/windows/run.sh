#!/usr/bin/env bash
# Runs the Windows tests of build-windows/ under Wine: a fresh Wine prefix for this run, outside
# the source tree, with one Wine server kept for the whole batch; both are gone afterwards.
# Usage: tests/windows/run.sh BUILD_WINDOWS_DIR [CTEST OPTIONS...]   (e.g. -LE window)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(realpath "$1")"
shift
source "$here/wine.sh"
run_dir=$(mktemp -d /tmp/tessaril-wine-run.XXXXXX)
export WINEPREFIX="$run_dir/prefix"
export TESSARIL_WINEPREFIX="$WINEPREFIX"
trap 'WINEPREFIX="$run_dir/prefix" wine_session_end; rm -rf "$run_dir"' EXIT
started=$(date +%s)
wine_session_start
echo "windows tests: a Wine prefix made in $(($(date +%s) - started)) s"
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@")
