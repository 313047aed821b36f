#!/usr/bin/env bash
# The Windows edition's figures, printed as a Markdown section of bench/REPORT.md: the programs'
# and packages' sizes, start-up to the first frame headless under Wine against Linux, the busiest
# frame (bench/busy_round.journal, frame 205) under Wine against Linux, and the window's CPU share
# on the main menu under Wine.
# Usage: bench/windows_figures.sh [LINUX_BUILD] [WINDOWS_BUILD]   (after scripts/windows-build
# and scripts/package-windows --out WINDOWS_BUILD/packages; needs Xvfb)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
linux=$(cd "${1:-$repo/build}" && pwd)
windows=$(cd "${2:-$repo/build-windows}" && pwd)
source "$repo/tests/windows/wine.sh"
source "$repo/tests/support/xvfb.sh"
work=$(mktemp -d /tmp/tessaril-windows-figures.XXXXXX)
export WINEPREFIX="$work/prefix"
trap 'wine_session_end; stop_xvfb; rm -rf "$work"' EXIT
wine_session_start
wine=$(wine_binary)
runs=7
menu_seconds=20
mkdir -p "$work/folder"
ln -s "$linux/Assets" "$work/folder/Assets"
kib() { echo "$(( ($(stat -c %s "$1") + 512) / 1024 )) KiB"; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
least() { sort -n | head -n 1; }
# The least of frame_step_bench's "frame N: T us" lines (Windows' end in CR LF).
frame_micros() { tr -d '\r' | sed -n 's/^frame [0-9]*: \([0-9.]*\) us$/\1/p' | least; }
# Wall-clock milliseconds of a command.
millis() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

echo "## The Windows edition (mingw-w64, run under Wine $("$wine" --version 2>/dev/null | sed 's/^wine-//'))"
echo
echo "Measured by \`bench/windows_figures.sh\` on $(date -u +%Y-%m-%d), $(nproc) cores, in one run"
echo "beside the Linux build; Wine runs the same x86-64 machine code, so the frame figures compare"
echo "the two builds' code and Wine's system calls, not an emulator."
echo
stripped="$work/cakeline.exe"
x86_64-w64-mingw32-strip -o "$stripped" "$windows/cakeline.exe"
echo "| what | size |"
echo "|---|---|"
echo "| \`cakeline.exe\` as built (static C++ runtime, symbols) | $(kib "$windows/cakeline.exe") |"
echo "| \`cakeline.exe\` stripped, as shipped | $(kib "$stripped") |"
for f in "$windows"/packages/*.exe "$windows"/packages/*.zip; do
  [ -f "$f" ] && echo "| \`$(basename "$f")\` | $(kib "$f") |"
done
echo "| \`build/cakeline\` (Linux, for comparison) | $(kib "$linux/cakeline") |"
echo

# Start-up: the whole program from its start to its first frame, headless, on the real assets.
for _ in $(seq "$runs"); do
  rm -rf "$work/folder/Documents"
  millis "$linux/cakeline" --headless --frames 1 --folder "$work/folder"
done | median >"$work/linux-start"
for _ in $(seq "$runs"); do
  rm -rf "$work/folder/Documents"
  millis "$wine" "$windows/cakeline.exe" --headless --frames 1 --folder "$work/folder"
done | median >"$work/wine-start"
# Busiest frame: the least time of the frame over several runs, each replaying up to it.
for _ in $(seq "$runs"); do
  "$linux/bench/frame_step_bench" "$work/folder/" "$here/busy_round.journal" 205
done | frame_micros >"$work/linux-frame"
for _ in $(seq "$runs"); do
  "$wine" "$windows/frame_step_bench.exe" "$work/folder/" "$here/busy_round.journal" 205 2>/dev/null
done | frame_micros >"$work/wine-frame"

# The window on the main menu under Wine: the process's CPU time over 20 s of wall time.
start_xvfb "$work" 1280x1024x24 >/dev/null
mkdir -p "$work/window"
cp "$windows/cakeline.exe" "$work/window/"
ln -s "$linux/Assets" "$work/window/Assets"
ln -s "$windows/Fonts" "$work/window/Fonts"
(cd "$work/window" && exec "$wine" ./cakeline.exe --frames $(((menu_seconds + 8) * 30))) >/dev/null 2>&1 &
app=$!
sleep 6
pid=$(pgrep -f 'cakeline.exe --frames' | head -n 1)
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$menu_seconds"
after=$(ticks)
share=$(echo "scale=2; ($after - $before) * 100 / $(getconf CLK_TCK) / $menu_seconds" | bc)
wait "$app" || true

ls=$(cat "$work/linux-start")
ws=$(cat "$work/wine-start")
lf=$(cat "$work/linux-frame")
wf=$(cat "$work/wine-frame")
echo "| figure | Linux | Windows under Wine | ratio |"
echo "|---|---|---|---|"
echo "| start-up to the first frame, headless (median of $runs, whole process) | $ls ms | $ws ms | $(echo "scale=2; $ws / $ls" | bc) |"
echo "| busiest frame (\`busy_round.journal\` frame 205, least of $runs; target at most 1.3x) | $lf us | $wf us | $(echo "scale=2; $wf / $lf" | bc) |"
echo "| the window's CPU share on the main menu ($menu_seconds s; target at most 3 %) | | $share % | |"
echo
echo "Start-up under Wine includes Wine's own start of a process (with a Wine server already"
echo "running, as the tests keep one). The sound output queues 4 buffers of 1024 frames at 44100 Hz:"
echo "at most 93 ms between a frame and its sound (without a sound device, as here, the game runs"
echo "silently)."
