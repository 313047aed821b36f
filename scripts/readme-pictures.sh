#!/bin/sh
# Makes the README's pictures with cakeline itself: the device window with the main menu, and
# frames of the level journey's replay (a round in play, the level result, an animated GIF).
# Usage: scripts/readme-pictures.sh [BUILD_DIR]   (default: build; needs ImageMagick)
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
first=380 last=665 still=645 result=1867
shots=""
n=$first
while [ "$n" -le "$last" ]; do
  shots="$shots --screenshot-at $n:$work/round-$(printf %04d "$n").png"
  n=$((n + 1))
done
# shellcheck disable=SC2086  # the snapshot options are split on purpose
"$build/cakeline" --headless --folder "$(folder level)" --replay "$journal" --frames "$result" \
  $shots --screenshot-at "$result:$work/level-result.png"

mkdir -p "$out"
cp "$work/device-main-menu.png" "$work/level-result.png" "$out/"
cp "$work/round-$(printf %04d "$still").png" "$out/round.png"
# Every frame at 3 hundredths of a second: the round at about its own speed (33 ms a frame).
convert -delay 3 -loop 0 "$work"/round-*.png -layers Optimize "$out/round.gif"
ls -l "$out"
