#!/usr/bin/env bash
# The windowed game's instructions per frame on the main menu under Xvfb, counted by callgrind
# inside the frame step only (composing, drawing and sending the picture to the window, SDL's
# and the X client library's part included; not the X server's), so a figure that does not
# depend on what else the machine is doing, unlike the CPU share.
# Usage: bench/menu_instructions.sh BUILD_DIR [FRAMES]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
frames=${2:-300}
exec "$here/window.sh" bash -c '
  build=$1; frames=$2
  folder=$(mktemp -d); trap "rm -rf $folder" EXIT
  ln -s "$build/Assets" "$folder/Assets"
  cp "$build/cakeline" "$folder/cakeline"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
    "--toggle-collect=*RunFrame*" "$folder/cakeline" --frames "$frames" \
    >/dev/null 2>"$folder/valgrind.txt"
  total=$(sed -n "s/.*Collected : \([0-9]*\).*/\1/p" "$folder/valgrind.txt" | sort -n | tail -1)
  echo "instructions per frame: $((total / frames)) over $frames frames"
' _ "$build" "$frames"
