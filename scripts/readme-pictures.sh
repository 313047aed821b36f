#!/bin/sh
# Makes the README's pictures with the game itself: plays the first journey headless, keeping the
# device window with the main menu, frames of a round and the level result, then assembles the
# round's frames into an animated GIF with ImageMagick.
# Usage: scripts/readme-pictures.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
out="$root/docs/images"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

CAKELINE_PICTURE_DIR="$work" "$build/tests/game/journeys_test" \
  --gtest_filter=JourneysTest.ALevelToTheNextAndQuit >/dev/null

mkdir -p "$out"
convert "$work/device-main-menu.ppm" "$out/device-main-menu.png"
cp "$work/level-result.png" "$out/level-result.png"
# A frame from the middle of the film stands for a round in play.
frames=$(ls "$work"/round-*.png)
count=$(echo "$frames" | wc -l)
cp "$(echo "$frames" | sed -n "$((count / 2))p")" "$out/round.png"
# Every third frame was kept: 10 hundredths of a second each plays the round at its own speed.
convert -delay 10 -loop 0 $frames -layers Optimize "$out/round.gif"
ls -l "$out"
