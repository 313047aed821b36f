#!/bin/bash
# Types into the keyboard test application's window on a private Xvfb display and checks what
# the edit field received. Every wait is bounded; the display and the app are always stopped.
set -u
# xdotool reads the text to type in the locale's encoding: make it UTF-8 whatever the caller has.
export LC_ALL=C.UTF-8
app="$1"
work="$(mktemp -d /tmp/tessaril-e2e-keyboard.XXXXXX)"
log="$work/app.log"
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
app_pid=""

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  stop_xvfb
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "---- application output ----"
  cat "$log" 2>/dev/null
  exit 1
}

# The line $1 is in the log at least $2 times.
has_line() { [ "$(grep -c -x -F -- "$1" "$log" 2>/dev/null)" -ge "$2" ]; }
# Waits up to $2 tenths of a second for the line $1 in the log (counting $3 occurrences).
wait_for_line() { wait_until "$2" has_line "$1" "${3:-1}"; }

start_xvfb "$work" || fail "no Xvfb display could be started"

# Give é a key of its own: xdotool would otherwise remap a key just for the moment of typing,
# and the window could read the key after the mapping was put back.
spare="$(timeout 5 xmodmap -pke | awk 'NF == 3 { print $2 }' | tail -1)"
[ -n "$spare" ] && timeout 5 xmodmap -e "keycode $spare = eacute Eacute"

# The application runs from a copy in the work folder so that its Assets/ and Documents/ land there.
cp "$app" "$work/app"
(cd "$work" && SDL_AUDIODRIVER=dummy exec timeout 60 ./app) >"$log" 2>&1 &
app_pid=$!

wait_for_line "READY" 100 || fail "the window did not start"
wait_until 100 window_focused Tessaril || fail "the window did not take the keyboard focus"

xdo() { timeout 10 xdotool "$@" || fail "xdotool $*"; }

# First entry: plain typing, Backspace, Shift for a capital.
xdo type --delay 40 "Hello World"
xdo key --delay 40 BackSpace
xdo type --delay 40 "D!"
xdo key Return
wait_for_line "TEXT:Hello WorlD!" 50 || fail "first entry not received"
wait_for_line "FOCUSED" 50 || fail "field not focused again"

# Second entry: Latin-1, Tab, Shift+Tab, Ctrl+A and Shift+Escape become codes.
xdo type --delay 40 "é"
xdo key --delay 40 Tab shift+Tab ctrl+a shift+Escape
xdo key Return
wait_for_line "CODES: 233 9 11 129 31" 50 || fail "second entry codes wrong"
wait_for_line "FOCUSED" 50 2 || fail "field not focused again"

# Escape without Shift leaves through the exit path.
xdo key Escape
wait_for_line "AppExit" 50 || fail "Escape did not take the exit path"
wait_until 50 eval '! kill -0 "$app_pid" 2>/dev/null'
kill -0 "$app_pid" 2>/dev/null && fail "the application did not close after Escape"
wait "$app_pid"
status=$?
app_pid=""
# The window's close itself is the windowed backend's; a crash there is reported, not failed on
# here, so that this test judges the keyboard path.
[ "$status" -eq 0 ] || echo "WARNING: the application ended with status $status after AppExit"
echo "---- application output ----"
cat "$log"
echo "PASS"
