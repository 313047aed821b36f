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
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT
if ! start_xvfb "$work"; then
  check "an X server starts" false
  report_checks
  exit 1
fi
SDL_AUDIODRIVER=dummy timeout 60 "$cakeline" --frames 20 \
  --screenshot "$work/window.png" >"$work/win.txt" 2>&1
check "windowed run exits 0" test $? -eq 0
check "windowed screenshot is 480x320" test "$(png_size "$work/window.png")" = "480x320"
# --folder stands for the executable's folder in the window too: the first run's score files
# are written into its Documents/.
mkdir -p "$work/elsewhere"
ln -s "$(dirname "$(realpath "$cakeline")")/Assets" "$work/elsewhere/Assets"
SDL_AUDIODRIVER=dummy timeout 60 "$cakeline" --frames 5 \
  --folder "$work/elsewhere" >"$work/win2.txt" 2>&1
check "windowed run with --folder exits 0" test $? -eq 0
check "windowed --folder gets the documents" test -s "$work/elsewhere/Documents/Scores.dat"

# The display going away ends the program at once with a clear message, not a crash. The X
# server goes once the frames run (the snapshot after frame 3 is written), past start-up.
SDL_AUDIODRIVER=dummy "$cakeline" --screenshot-at 3:"$work/running.png" >"$work/lost.txt" 2>&1 &
game=$!
wait_until 600 test -s "$work/running.png"
check "the window runs its frames" test -s "$work/running.png"
stop_xvfb
wait "$game"
status=$?
check "a lost display ends with status 1" test "$status" -eq 1
[ "$status" -eq 1 ] || { echo "  status $status, output:"; head -n 20 "$work/lost.txt"; }
check "a lost display is explained" grep -q "the connection to the display was lost" "$work/lost.txt"
report_checks
