#!/usr/bin/env bash
# Measures the figures of bench/REPORT.md side by side in one run and prints them as Markdown.
# Usage: bench/report.sh [BUILD_DIR] > bench/REPORT.md   (needs Xvfb for the window figures)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
ln -s "$build/Assets" "$folder/Assets"

echo "# Measured figures"
echo
echo "Measured on $(date -u +%Y-%m-%d) on $(nproc) cores ($(uname -m)), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')."
echo

echo "## The busiest frame: ours against SDL's software renderer"
echo
echo '`'"$build/bench/game_frame_bench FOLDER bench/busy_round.journal 205"'`'
echo
echo '```'
"$build/bench/game_frame_bench" "$folder/" "$here/busy_round.journal" 205
echo "-- the same frame when the turned views keep their copies (drawing alone):"
KEEP_TURNED=1 "$build/bench/game_frame_bench" "$folder/" "$here/busy_round.journal" 205 | tail -2
echo "-- the same frame when every turn is made afresh (a kind's first turning cycle):"
COLD_TURNS=1 "$build/bench/game_frame_bench" "$folder/" "$here/busy_round.journal" 205 | tail -2
echo '```'
echo

echo "## Start-up to the first frame, headless, with all the real assets"
echo
echo '`'"/usr/bin/time -f '%e s, %M kB peak' cakeline --headless --frames 1 --folder FOLDER"'` (five runs), then'
echo '`'"$build/bench/startup_parts_bench FOLDER"'` for where the time goes (best of five).'
echo
echo '```'
for _ in 1 2 3 4 5; do
  rm -rf "$folder/Documents"
  /usr/bin/time -f '%e s, %M kB peak' "$build/cakeline" --headless --frames 1 --folder "$folder" 2>&1 | tail -1
done
best=""
for _ in 1 2 3 4 5; do
  out=$("$build/bench/startup_parts_bench" "$folder/" | tr '\n' ' ')
  all=$(echo "$out" | sed 's/.*all: \([0-9.]*\) ms.*/\1/')
  if [ -z "$best" ] || [ "$(echo "$all < $best" | bc -l)" = 1 ]; then best=$all; bestline=$out; fi
done
echo "$bestline"
echo '```'
echo

echo "## The windowed game's CPU share under Xvfb over 20 s"
echo
echo '`'"bench/window_cpu.sh BUILD"'` (main menu) and `bench/window_cpu.sh BUILD tests/journeys/level_to_next_and_quit.journal` (a replayed round)'
echo
echo '```'
echo "main menu:      $("$here/window_cpu.sh" "$build")"
echo "replayed round: $("$here/window_cpu.sh" "$build" "$here/../tests/journeys/level_to_next_and_quit.journal")"
echo '```'
echo

echo "## Frame pacing over 600 frames in the window"
echo
echo '`'"bench/window.sh BUILD/frame_pacing_bench 600"'`'
echo
echo '```'
"$here/window.sh" "$build/frame_pacing_bench" 600
echo '```'
echo

echo "## From a press to its effect"
echo
echo "A tap on New delivered after frame 30 (a journal line \`30 tap 391 70\`): the states and screens"
echo "after frames 30 and 31 show when its effect is first drawn:"
echo '`'"cakeline --headless --replay J --state-at 30:a.json --state-at 31:b.json --screenshot-at ..."'`'
echo
printf '30 tap 391 70\n' > "$folder/press.journal"
rm -rf "$folder/Documents"
"$build/cakeline" --headless --folder "$folder" --replay "$folder/press.journal" --frames 32 \
  --state-at 30:"$folder/a.json" --state-at 31:"$folder/b.json" \
  --screenshot-at 30:"$folder/a.png" --screenshot-at 31:"$folder/b.png" >/dev/null 2>&1
# The ready panel enters from the left: its first 50 columns are new in the frame that shows it.
strip() { convert "$1" -crop 50x320+0+0 +repage "$2"; }
strip "$folder/a.png" "$folder/a-strip.png"
strip "$folder/b.png" "$folder/b-strip.png"
echo '```'
echo "after frame 30: $(jq -c '{screen, phase, menuBusy}' "$folder/a.json")"
echo "after frame 31: $(jq -c '{screen, phase, menuBusy}' "$folder/b.json")"
echo "pixels of the left 50 columns changed between them: $(compare -metric AE "$folder/a-strip.png" "$folder/b-strip.png" null: 2>&1 || true) of 16000"
echo '```'
echo
echo "Sound: the effect starts on a mixer channel inside the button's callback, before the next"
echo "frame; the SDL output mixes in blocks of 1024 frames at 44100 Hz, so it leaves the mixer"
echo "within one block, 23.2 ms, and reaches the device within about two blocks (46 ms)."
echo

# The web edition in headless chromium (builds the site first when it is missing).
"$here/web_figures.sh" "$build"
