#!/usr/bin/env bash
# Measures every figure of bench/REPORT.md in one run and prints the whole page as Markdown.
# Usage: bench/report.sh [BUILD_DIR] > bench/REPORT.md   (needs Xvfb and valgrind for the window
# figures). Commands are named relative to the repository (BUILD for a build folder outside it).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "${1:-build}" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
ln -s "$build/Assets" "$folder/Assets"
case "$build/" in
  "$repo/"*) shown_build=${build#"$repo/"} ;;
  *) shown_build=BUILD ;;
esac
runs=5
# The lowest and highest of the numbers on standard input, as "low–high".
spread() { sort -n | sed -n '1p;$p' | paste -sd' ' | awk '{ print ($2 == "" ? $1 : $1 "–" $2) }'; }

echo "# Measured figures"
echo
echo "Measured on $(date -u +%Y-%m-%d) on $(nproc) cores ($(uname -m)), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), by \`bench/report.sh $shown_build > bench/REPORT.md\`."
echo "The machine may have had other work beside it: the wall-clock and CPU-share figures move with"
echo "that load; the instruction counts do not."
echo

echo "## The busiest frame: ours against SDL's software renderer"
echo
echo "\`$shown_build/bench/game_frame_bench FOLDER bench/busy_round.journal 205\`"
echo
echo '```'
frame_out=$("$build/bench/game_frame_bench" "$folder/" "$here/busy_round.journal" 205)
echo "$frame_out"
echo "-- the same frame when the turned views keep their copies (drawing alone):"
KEEP_TURNED=1 "$build/bench/game_frame_bench" "$folder/" "$here/busy_round.journal" 205 | tail -2
echo "-- the same frame when every turn is made afresh (a kind's first turning cycle):"
cold_out=$(COLD_TURNS=1 "$build/bench/game_frame_bench" "$folder/" "$here/busy_round.journal" 205)
echo "$cold_out" | tail -2
echo '```'
echo
ratio=$(echo "$frame_out" | sed -n 's/.*ratio \([0-9.]*\).*/\1/p')
cold_ratio=$(echo "$cold_out" | sed -n 's/.*ratio \([0-9.]*\).*/\1/p')

echo "## Start-up to the first frame, headless, with all the real assets"
echo
echo "\`/usr/bin/time -f '%e s, %M kB peak' $shown_build/cakeline --headless --frames 1 --folder FOLDER\` ($runs runs), then"
echo "\`$shown_build/bench/startup_parts_bench FOLDER\` for where the time goes (best of $runs)."
echo
echo '```'
: >"$folder/startup.txt"
for _ in $(seq "$runs"); do
  rm -rf "$folder/Documents"
  /usr/bin/time -f '%e s, %M kB peak' "$build/cakeline" --headless --frames 1 --folder "$folder" \
    2>&1 | tail -1 | tee -a "$folder/startup.txt"
done
best=""
for _ in $(seq "$runs"); do
  out=$("$build/bench/startup_parts_bench" "$folder/" | tr '\n' ' ')
  all=$(echo "$out" | sed 's/.*all: \([0-9.]*\) ms.*/\1/')
  if [ -z "$best" ] || [ "$(echo "$all < $best" | bc -l)" = 1 ]; then best=$all; bestline=$out; fi
done
echo "$bestline"
echo '```'
echo
startup=$(cut -d' ' -f1 "$folder/startup.txt" | spread)
peak=$(awk '{ print int($3 / 1024 + 0.5) }' "$folder/startup.txt" | sort -n | tail -1)

echo "## The windowed game's CPU share under Xvfb over 20 s"
echo
echo "\`bench/window_cpu.sh $shown_build\` (main menu) and \`bench/window_cpu.sh $shown_build tests/journeys/level_to_next_and_quit.journal\`"
echo "(a replayed round), $runs runs each, one after the other."
echo
echo '```'
share() { sed -n 's/cpu: \([0-9.]*\)%.*/\1/p'; }
: >"$folder/menu.txt"
: >"$folder/round.txt"
for _ in $(seq "$runs"); do
  line=$("$here/window_cpu.sh" "$build")
  echo "main menu:      $line"
  echo "$line" | share >>"$folder/menu.txt"
done
for _ in $(seq "$runs"); do
  line=$("$here/window_cpu.sh" "$build" "$repo/tests/journeys/level_to_next_and_quit.journal")
  echo "replayed round: $line"
  echo "$line" | share >>"$folder/round.txt"
done
echo '```'
echo
menu=$(spread <"$folder/menu.txt")
round=$(spread <"$folder/round.txt")

echo "## The main menu's work per frame, counted"
echo
echo "\`bench/menu_instructions.sh $shown_build\`: instructions of the frame step (composing the"
echo "screen and sending it to the window, SDL's and the X client library's part included) per"
echo "frame, counted by callgrind in the window under Xvfb."
echo
echo '```'
instructions_line=$("$here/menu_instructions.sh" "$build")
echo "$instructions_line"
echo '```'
echo
instructions=$(echo "$instructions_line" | sed -n 's/instructions per frame: \([0-9]*\).*/\1/p')

echo "## Frame pacing over 600 frames in the window"
echo
echo "\`bench/window.sh $shown_build/frame_pacing_bench 600\`"
echo
echo '```'
pacing=$("$here/window.sh" "$build/frame_pacing_bench" 600)
echo "$pacing"
echo '```'
echo
period=$(echo "$pacing" | sed -n 's/mean period: \(.*\)$/\1/p')
p99=$(echo "$pacing" | sed -n 's/.*p99: \([0-9.]* ms\).*/\1/p')

echo "## From a press to its effect"
echo
echo "A tap on New delivered after frame 30 (a journal line \`30 tap 391 70\`): the states and screens"
echo "after frames 30 and 31 show when its effect is first drawn:"
echo "\`$shown_build/cakeline --headless --replay J --state-at 30:a.json --state-at 31:b.json --screenshot-at ...\`"
echo
printf '30 tap 391 70\n' >"$folder/press.journal"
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

# GIF recording with our colour quantiser, against libimagequant's figures before it.
gif=$("$here/gif_figures.sh" "$build")
echo "$gif"
echo
cat "$here/gif-notes.md"
echo
# A column of one of its table's rows.
gif_cell() { echo "$gif" | awk -F' *[|] *' -v row="$1" -v col="$2" '$2 == row { print $col }'; }
gif_round_error=$(gif_cell "round: mean colour difference" 5)
gif_menu_error=$(gif_cell "menu: mean colour difference" 5)
gif_round_size=$(gif_cell "round: file bytes" 5)
gif_menu_size=$(gif_cell "menu: file bytes" 5)
gif_frame=$(gif_cell "a frame of the round, process CPU" 4)
gif_frame_before=$(gif_cell "a frame of the round, process CPU" 3 | sed 's/.*(\([0-9.]*\) ms on one thread).*/\1/')
gif_changed=$(($(gif_cell "round: frames where a still pixel changed colour" 4) +
  $(gif_cell "menu: frames where a still pixel changed colour" 4)))

# The web edition in headless chromium (builds the site first when it is missing), with the
# machine's load before and after, since these figures move with it.
load() { cut -d' ' -f1 /proc/loadavg; }
load_before=$(load)
web=$("$here/web_figures.sh" "$build")
load_after=$(load)
echo "$web"
echo
echo "The load average was $load_before before these web figures and $load_after after them."
echo
cat "$here/web-notes.md"
echo
web_size=$(echo "$web" | sed -n 's/^- the game.s site.*, \([0-9]*\) KB gzipped file by file.*/\1/p')
web_start=$(echo "$web" | sed -n 's/^- cold start.*first frame after .*(median \([0-9.]*\) ms.*/\1/p')
web_repeat=$(echo "$web" | sed -n 's/^- repeat visit.*first frame after .*(median \([0-9.]*\) ms.*/\1/p')
web_round=$(echo "$web" | sed -n 's/.*round ratio \([0-9.]*\).*/\1/p')
web_ratio=$(echo "$web" | sed -n 's/.*ratio of the least times \([0-9.]*\).*/\1/p')
web_rate=$(echo "$web" | sed -n 's/.*frames, \([0-9.]*\) frames a second.*/\1/p')
web_late=$(echo "$web" | sed -n 's/.*, \([0-9.]*\) in 100 (target 30.*/\1/p')

# Whether a figure is within its target: "met" or "missed".
verdict() { [ "$(echo "$1" | bc -l)" = 1 ] && echo met || echo missed; }
menu_high=${menu#*–}
round_high=${round#*–}
startup_high=${startup#*–}
echo "## Targets, and where they stand"
echo
echo "| figure | target | measured | |"
echo "|---|---|---|---|"
echo "| busiest frame, ours / SDL's | ≤ 0.40 | $ratio ($cold_ratio in a kind's first turning cycle) | $(verdict "$ratio <= 0.40") |"
echo "| main menu CPU share | ≤ 2 % | $menu % | $(verdict "$menu_high <= 2") |"
echo "| main menu instructions per frame | — | $instructions | |"
echo "| replayed round CPU share | ≤ 4 % | $round % | $(verdict "$round_high <= 4") |"
echo "| frame period | 33.0 ± 0.3 ms | $period | $(verdict "${period% ms} >= 32.7 && ${period% ms} <= 33.3") |"
echo "| frame lateness, 99th percentile | < 5 ms | $p99 | $(verdict "${p99% ms} < 5") |"
echo "| start-up to the first frame | ≤ 250 ms | $startup s | $(verdict "$startup_high <= 0.25") |"
echo "| start-up peak memory | ≤ 64 MB | $peak MB | $(verdict "$peak <= 64") |"
echo "| press to its picture | — | the first frame after the press | |"
echo "| press to its sound leaving the mixer | — | within one 1024-frame block, 23.2 ms | |"
echo "| GIF: round's mean colour difference, ours / libimagequant's | ≤ 1.10 | $gif_round_error | $(verdict "$gif_round_error <= 1.10") |"
echo "| GIF: menu's mean colour difference, ours / libimagequant's | ≤ 1.10 | $gif_menu_error | $(verdict "$gif_menu_error <= 1.10") |"
echo "| GIF: file size, ours / libimagequant's (round, menu) | ≤ 1.10 | $gif_round_size, $gif_menu_size | $(verdict "$gif_round_size <= 1.10 && $gif_menu_size <= 1.10") |"
echo "| GIF: a frame of the round, process CPU | ≤ libimagequant's $gif_frame_before ms (one thread) | $gif_frame | $(verdict "${gif_frame% ms} <= $gif_frame_before") |"
echo "| GIF: frames where a still pixel changes colour | none | $gif_changed | $(verdict "$gif_changed == 0") |"
echo "| web: the game's site, gzipped | ≤ 4 MB | $web_size KB | $(verdict "$web_size <= 4096") |"
echo "| web: cold start to the first frame | ≤ 1.2 s | $web_start ms (median) | $(verdict "$web_start <= 1200") |"
echo "| web: repeat visit to the first frame | ≤ 0.5 s | $web_repeat ms (median) | $(verdict "$web_repeat <= 500") |"
echo "| web: busiest frame, page / desktop | ≤ 1.5 | $web_ratio | $(verdict "$web_ratio <= 1.5") |"
echo "| web: replayed round per frame, page / desktop | ≤ 3 | $web_round | $(verdict "$web_round <= 3") |"
echo "| web: visible page's pace | 30 a second, ≤ 1 late in 100 | $web_rate a second, $web_late late in 100 | $(verdict "$web_late <= 1 && $web_rate >= 29.7") |"
echo
cat "$here/report-notes.md"
# The Windows edition's section, when it is built (scripts/windows-build, scripts/package-windows).
if [ -x "$repo/build-windows/frame_step_bench.exe" ]; then
  echo
  "$here/windows_figures.sh" "$build" "$repo/build-windows"
fi
