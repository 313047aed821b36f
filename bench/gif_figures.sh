#!/usr/bin/env bash
# GIF recording's figures: two recordings made by cakeline and compared frame by frame with
# screenshots of the same frames (tests/gif/gif_compare), and the writer's cost per frame
# (bench/gif_bench). Prints a Markdown section for bench/REPORT.md, with the figures that
# libimagequant gave before our own quantiser took its place (measured by this script on the
# tree before the change, commit d544101; see the constants below).
# Usage: bench/gif_figures.sh [BUILD_DIR]   (needs cakeline, tests/gif/gif_compare and
# bench/gif_bench built in it; RUNS=N sets the benchmark's repetitions, 5 by default). The
# unchanged-pixel faults are counted, not fatal: tests/gif checks them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-5}
[ "$runs" -ge 2 ] || { echo "gif_figures.sh: RUNS must be 2 or more (a median)" >&2; exit 2; }
case "$build/" in
  "$repo/"*) shown_build=${build#"$repo/"} ;;
  *) shown_build=BUILD ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
journal="$repo/tests/journeys/level_to_next_and_quit.journal"

# libimagequant at speed 8 (Floyd–Steinberg dithered), measured with this script on the tree
# before the change: the round's and the menu's mean and largest colour difference, file
# bytes, and gif_bench's process CPU per recorded frame and for the first frame (ms), with
# OpenMP's default two threads as cakeline ran it and with one.
liq_round_mean=1.186 liq_round_max=43 liq_round_bytes=778044
liq_menu_mean=0.878 liq_menu_max=43 liq_menu_bytes=632097
liq_frame_cpu=4.03 liq_frame_cpu_one=1.72 liq_first_cpu=21.1 liq_first_cpu_one=11.6

# Records frames FROM to TO (a journal or none) with a screenshot of each, and prints
# "MEAN LARGEST BYTES STORED UNCHANGED_FAULTS OTHER_FAULTS".
measure() {
  local name=$1 from=$2 to=$3 replay=$4
  local dir="$work/$name"
  mkdir -p "$dir"
  ln -s "$build/Assets" "$dir/Assets"
  local args=(--gif "$from:$to:$dir/rec.gif")
  for ((n = from; n <= to; n++)); do args+=(--screenshot-at "$n:$dir/s$n.png"); done
  [ -n "$replay" ] && args+=(--replay "$replay")
  "$build/cakeline" --headless --folder "$dir" --frames $((to + 1)) "${args[@]}" >/dev/null 2>&1
  "$build/tests/gif/gif_compare" "$dir/rec.gif" "$dir/s" "$from" "$to" 255 255 >"$dir/c.txt" ||
    true
  local mean largest stored unchanged other
  mean=$(sed -n 's/.* mean \([0-9.]*\)$/\1/p' "$dir/c.txt")
  largest=$(sed -n 's/.*largest colour difference \([0-9]*\),.*/\1/p' "$dir/c.txt")
  stored=$(sed -n 's/.* pictures, \([0-9]*\) stored frames.*/\1/p' "$dir/c.txt")
  unchanged=$(grep -c 'unchanged pixels changed' "$dir/c.txt" || true)
  other=$(grep 'FAULT' "$dir/c.txt" | grep -vc 'unchanged pixels changed' || true)
  echo "$mean $largest $(stat -c %s "$dir/rec.gif") $stored $unchanged $other"
}

read -r round_mean round_max round_bytes round_stored round_unchanged round_other \
  < <(measure round 380 665 "$journal")
read -r menu_mean menu_max menu_bytes menu_stored menu_unchanged menu_other \
  < <(measure menu 0 150 "")

bench=$("$build/bench/gif_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)
median() {
  jq -r --arg n "$1" --arg f "$2" \
    '.benchmarks[] | select(.run_name == $n and .aggregate_name == "median") | .[$f]' <<<"$bench"
}
frames=286
round_cpu=$(median BM_RecordRound/process_time cpu_time)
frame_cpu=$(printf "%.2f" "$(echo "$round_cpu / $frames" | bc -l)")
first_cpu=$(printf '%.1f' "$(median BM_FirstFrame/process_time cpu_time)")

ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }

echo "## GIF recording: our quantiser against libimagequant"
echo
echo "\`bench/gif_figures.sh $shown_build\` ($(date -u +%Y-%m-%d)): two recordings made by cakeline with a"
echo "screenshot of every frame, compared frame by frame by \`tests/gif/gif_compare\` (the mean and"
echo "the largest difference of a colour channel, of 255, over every pixel of every frame): the"
echo "README's round (the level journey's frames 380 to 665, as \`scripts/readme-pictures.sh\`"
echo "records it) and the main menu sliding in (frames 0 to 150 of a run without input). Then"
echo "\`bench/gif_bench\` (median of $runs runs): the round's $frames frames added to a GifWriter, and"
echo "its first frame alone, quantised whole; CPU is the whole process's (libimagequant's OpenMP"
echo "threads included). The libimagequant column was measured the same way on the tree before"
echo "the change (commit d544101), which linked it."
echo
echo "| | libimagequant (speed 8, dithered) | ours (Wu + k-means, undithered) | ours / libimagequant |"
echo "|---|---|---|---|"
echo "| round: mean colour difference | $liq_round_mean | $round_mean | $(ratio "$round_mean" "$liq_round_mean") |"
echo "| round: largest colour difference | $liq_round_max | $round_max | |"
echo "| round: file bytes | $liq_round_bytes | $round_bytes | $(ratio "$round_bytes" "$liq_round_bytes") |"
echo "| round: frames where a still pixel changed colour | 0 | $round_unchanged | |"
echo "| menu: mean colour difference | $liq_menu_mean | $menu_mean | $(ratio "$menu_mean" "$liq_menu_mean") |"
echo "| menu: largest colour difference | $liq_menu_max | $menu_max | |"
echo "| menu: file bytes | $liq_menu_bytes | $menu_bytes | $(ratio "$menu_bytes" "$liq_menu_bytes") |"
echo "| menu: frames where a still pixel changed colour | 0 | $menu_unchanged | |"
echo "| a frame of the round, process CPU | $liq_frame_cpu ms ($liq_frame_cpu_one ms on one thread) | $frame_cpu ms | $(ratio "$frame_cpu" "$liq_frame_cpu_one") (of one thread's) |"
echo "| the first frame alone, process CPU | $liq_first_cpu ms ($liq_first_cpu_one ms on one thread) | $first_cpu ms | $(ratio "$first_cpu" "$liq_first_cpu_one") (of one thread's) |"
echo
echo "Stored frames: $round_stored of the round's 286 pictures, $menu_stored of the menu's 151; other"
echo "faults gif_compare found (stored rectangles, delays): $round_other in the round, $menu_other in the menu."
