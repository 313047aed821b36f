#!/usr/bin/env bash
# Runs cakeline headless and in a real window under Xvfb and checks what it writes.
set -uo pipefail
cakeline="$1"
work=$(mktemp -d)
# The window remembers its zoom and place per user: these runs keep theirs in the work folder.
export XDG_CONFIG_HOME="$work/config"
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
png_size() { identify -format '%wx%h' "$1" 2>/dev/null; }

# Headless: a screenshot of the application screen after 30 frames.
"$cakeline" --headless --frames 30 --screenshot "$work/shot.png" >"$work/out.txt" 2>&1
check "headless run exits 0" test $? -eq 0
check "headless screenshot is 480x320" test "$(png_size "$work/shot.png")" = "480x320"

# The command line: help, and clear errors for bad options.
check "--help exits 0" "$cakeline" --help >"$work/help.txt"
check "--help names the program" test "$(head -n 1 "$work/help.txt")" = "Usage: cakeline [options]"
"$cakeline" --frames abc >/dev/null 2>"$work/err.txt"
check "bad --frames is refused" test $? -ne 0
check "bad --frames is explained" grep -q "whole number" "$work/err.txt"
"$cakeline" --headless --screenshot /nonexistent-dir/x.png >/dev/null 2>"$work/err.txt"
check "unwritable screenshot fails" test $? -ne 0
env -u DISPLAY -u WAYLAND_DISPLAY "$cakeline" >/dev/null 2>"$work/err.txt"
check "no display points to --headless" grep -q -- "--headless" "$work/err.txt"

# Windowed under Xvfb: the window opens, runs its frames and writes the screen.
display=""
for n in $(seq 140 160); do
  if [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1024x768x24 -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY="$display" SDL_AUDIODRIVER=dummy timeout 60 "$cakeline" --frames 20 \
  --screenshot "$work/window.png" >"$work/win.txt" 2>&1
check "windowed run exits 0" test $? -eq 0
check "windowed screenshot is 480x320" test "$(png_size "$work/window.png")" = "480x320"
# --folder stands for the executable's folder in the window too: the first run's score files
# are written into its Documents/.
mkdir -p "$work/elsewhere"
ln -s "$(dirname "$(realpath "$cakeline")")/Assets" "$work/elsewhere/Assets"
DISPLAY="$display" SDL_AUDIODRIVER=dummy timeout 60 "$cakeline" --frames 5 \
  --folder "$work/elsewhere" >"$work/win2.txt" 2>&1
check "windowed run with --folder exits 0" test $? -eq 0
check "windowed --folder gets the documents" test -s "$work/elsewhere/Documents/Scores.dat"

# The display going away ends the program at once with a clear message, not a crash.
DISPLAY="$display" SDL_AUDIODRIVER=dummy "$cakeline" >"$work/lost.txt" 2>&1 &
game=$!
for _ in $(seq 100); do
  DISPLAY="$display" xdotool search --name '^Tessaril$' >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 3  # past start-up, also in a slow sanitized build beside other tests
kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
wait "$game"
status=$?
check "a lost display ends with status 1" test "$status" -eq 1
[ "$status" -eq 1 ] || { echo "  status $status, output:"; head -n 20 "$work/lost.txt"; }
check "a lost display is explained" grep -q "the connection to the display was lost" "$work/lost.txt"
rm -rf "$work"
report_checks
