#!/usr/bin/env bash
# The level journey replayed in the real window on a private Xvfb display reaches the same final
# state and screen as the same journal replayed headless. Every X call is bounded by a timeout.
# Usage: window_journey.sh CAKELINE JOURNAL   (JOURNEYS_KEEP=1 keeps the work folder)
set -uo pipefail
cakeline="$(realpath "$1")"
journal="$(realpath "$2")"
work=$(mktemp -d /tmp/tessaril-window-journey.XXXXXX)
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
# The window remembers its zoom and place per user: start_xvfb keeps these runs' in the
# work folder.
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  stop_xvfb
  wait 2>/dev/null
  [ -n "${JOURNEYS_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

# The journal's last frame: the window runs exactly that many frames.
frames=$(sed -n 's/^# frames \([0-9]*\)$/\1/p' "$journal")
[ -n "$frames" ] || fail "no '# frames N' line in $journal"

# Fresh folders: the window keeps its documents beside the program, so it runs a copy of it.
for folder in "$work/window" "$work/headless"; do
  mkdir -p "$folder"
  ln -s "$(dirname "$cakeline")/Assets" "$folder/Assets"
done
cp "$cakeline" "$work/window/cakeline"

"$cakeline" --headless --folder "$work/headless" --replay "$journal" --frames "$frames" \
  --state "$work/headless/state.json" --screenshot "$work/headless/screen.png" \
  >"$work/headless/log.txt" 2>&1 || fail "the headless replay (see $work/headless/log.txt)"

start_xvfb "$work" || fail "no X server came up"
export SDL_AUDIODRIVER=dummy

# The window runs at the device's own frame clock (about 30 frames a second); the journal is
# delivered by frame count, so the pace of the window does not matter to the outcome.
(cd "$work/window" && exec timeout $((frames / 15 + 60)) ./cakeline --replay "$journal" \
  --frames "$frames" --state state.json --screenshot screen.png) >"$work/window/log.txt" 2>&1 &
app=$!
opened=no
wait_until 150 eval 'window_exists Tessaril || ! kill -0 "$app" 2>/dev/null'
window_exists Tessaril && opened=yes
[ "$opened" = yes ] || fail "the window did not open (see $work/window/log.txt)"
wait "$app"
status=$?
app=""
[ "$status" -eq 0 ] || fail "the window replay ended with status $status (see $work/window/log.txt)"

cmp -s "$work/window/state.json" "$work/headless/state.json" ||
  fail "the window's final state differs from the headless one"
cmp -s "$work/window/screen.png" "$work/headless/screen.png" ||
  fail "the window's final screen differs from the headless one"
# The journey's end, so that the comparison is of a whole journey and not of two runs that
# stopped early in the same way.
[ "$(jq -r '[.screen, .level] | @csv' "$work/window/state.json")" = '"MainMenu",2' ] ||
  fail "the window replay did not end on the main menu after level 2"
echo "the window replay of $(basename "$journal") reached the headless state after $frames frames"
