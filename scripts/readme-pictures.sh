#!/bin/sh
# Makes the README's pictures with cakeline itself: the device window with the main menu, and
# frames of the level journey's replay (a round in play, the level result, an animated GIF).
# Usage: scripts/readme-pictures.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-"$root/build"}" && pwd)
journal="$root/tests/journeys/level_to_next_and_quit.journal"
out="$root/docs/images"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fresh folders with the build's assets, so that no earlier game's scores show.
folder() {
  mkdir -p "$work/$1"
  ln -s "$build/Assets" "$work/$1/Assets"
  echo "$work/$1"
}

# The whole device window, once the main menu has slid in.
"$build/cakeline" --headless --folder "$(folder menu)" --frames 30 \
  --window-screenshot "$work/device-main-menu.png"

# Frames of the level journey: the bad one throws its bomb (from 380), the first order is made
# and served (by 665), the topping drops on the cake at 645, and the level result shows at 1867.
# The round is recorded as a GIF by cakeline itself.
first=380 last=665 still=645 result=1867
"$build/cakeline" --headless --folder "$(folder level)" --replay "$journal" --frames "$result" \
  --gif "$first:$last:$work/round.gif" --screenshot-at "$still:$work/round.png" \
  --screenshot-at "$result:$work/level-result.png"

mkdir -p "$out"
cp "$work/device-main-menu.png" "$work/level-result.png" "$work/round.png" "$work/round.gif" \
  "$out/"
ls -l "$out"
