#!/usr/bin/env bash
# The device window on a private Xvfb display: its zoom, place and orientation kept across runs
# (--zoom wins, a place off every screen is not taken, damaged and unwritable settings cost one
# line on stderr, headless runs leave them alone), --on-top, and the control channel in the
# window (pause, step, the window picture, quit).
#
# Usage: window_memory.sh CAKELINE PYTHON_MODULE_DIR
set -uo pipefail
cakeline="$(realpath "$1")"
module="$2"
work=$(mktemp -d /tmp/tessaril-window-memory.XXXXXX)
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/../support/checks.sh"
source "$here/../support/xvfb.sh"
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work" 1600x1200x24 || exit 1
export SDL_AUDIODRIVER=dummy
conf="$XDG_CONFIG_HOME/cakeline/window.conf"
folder="$work/game"
mkdir -p "$folder"
ln -s "$(dirname "$cakeline")/Assets" "$folder/Assets"
sock="$work/c.sock"

# One control request; prints the answer line.
ctl() {  # ctl JSON
  timeout 20 /usr/bin/python3 -c '
import json, sys
sys.path.insert(0, sys.argv[1])
from tessaril_control import Control
print(json.dumps(Control(sys.argv[2]).raw(sys.argv[3]), separators=(",", ":")))' \
    "$module" "$sock" "$1"
}
answers() {  # answers JSON EXPECTED-ANSWER
  local got
  got=$(ctl "$1")
  [ "$got" = "$2" ] && return 0
  echo "  $1 was answered $got, not $2"
  return 1
}
# Starts cakeline in the window with the control channel and waits for the channel.
start_app() {
  rm -f "$sock"
  timeout 90 "$cakeline" --folder "$folder" --control "$sock" "$@" >"$work/out.txt" \
    2>"$work/err.txt" &
  app=$!
  wait_until 200 test -S "$sock"
}
# Quits through the channel and waits for the end; fails when the app does not end well.
quit_app() {
  ctl '{"do":"quit"}' >/dev/null
  wait "$app"
  local status=$?
  app=""
  return "$status"
}
window_id() { timeout 5 xdotool search --name '^Tessaril$' 2>/dev/null | head -n 1; }
# The window's place and size as "X Y WIDTH HEIGHT".
geometry() {
  local X Y WIDTH HEIGHT
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$(window_id)" 2>/dev/null)"
  echo "${X:-} ${Y:-} ${WIDTH:-} ${HEIGHT:-}"
}
geometry_is() { [ "$(geometry)" = "$1" ]; }
has_geometry() {  # has_geometry "X Y WIDTH HEIGHT"
  wait_until 50 geometry_is "$1" && return 0
  echo "  the window is at '$(geometry)', not '$1'"
  return 1
}
conf_is() {  # conf_is TEXT
  local got
  got=$(grep -v '^#' "$conf" 2>/dev/null | tr '\n' ' ')
  [ "$got" = "$1" ] && return 0
  echo "  window.conf holds '$got', not '$1'"
  return 1
}
# The game's own debug output ("AppExit", without a line end) is left out.
err_is() {  # err_is TEXT: the run's stderr is exactly this one line
  [ "$(sed 's/AppExit//g' "$work/err.txt")" = "$1" ] && return 0
  echo "  stderr: $(cat "$work/err.txt")"
  return 1
}

# ---- Run 1: zoom 2, moved, driven through the channel in the window ----
start_app --zoom 2
check "the channel opens in the window" test $? -eq 0
check "the zoomed window opens at the top-left corner" has_geometry "0 0 1456 1456"
timeout 5 xdotool windowmove "$(window_id)" 150 120
check "the window was moved" has_geometry "150 120 1456 1456"
paused_at=$(ctl '{"do":"pause"}' | jq -r .frame)
check "paused, the clock stands" answers '{"do":"frame"}' "{\"ok\":true,\"frame\":$paused_at,\"paused\":true}"
check "a step runs exactly the frames asked for" answers '{"do":"step","frames":3}' \
  "{\"ok\":true,\"frame\":$((paused_at + 3))}"
check "the whole window picture" answers "{\"do\":\"screenshot\",\"path\":\"$work/w.png\",\"window\":true}" \
  "{\"ok\":true,\"frame\":$((paused_at + 3))}"
check "the window picture is the unzoomed device" test "$(identify -format %wx%h "$work/w.png")" = 728x383
check "resumed, the clock runs again" answers '{"do":"resume"}' \
  "{\"ok\":true,\"frame\":$((paused_at + 3)),\"paused\":false}"
check "wait answers once the frame has run" test \
  "$(ctl "{\"do\":\"wait\",\"frame\":$((paused_at + 10)),\"timeout_ms\":20000}" | jq -r .frame)" \
  -ge $((paused_at + 10))
check "a step in the running window answers after its frames" test \
  "$(ctl '{"do":"step","frames":5}' | jq -r .frame)" -ge $((paused_at + 15))
quit_app
check "run 1 ends well" test $? -eq 0
check "the zoom, place and orientation are kept" conf_is "zoom 2 x 150 y 120 orientation landscape "
check "the socket is gone" test ! -e "$sock"

# ---- Run 2: the kept zoom and place come back ----
start_app
check "run 2 remembers the zoom and the place" has_geometry "150 120 1456 1456"
quit_app
check "run 2 ends well" test $? -eq 0

# ---- Run 3: --zoom wins over the kept zoom ----
start_app --zoom 1
check "--zoom wins, the place stays" has_geometry "150 120 728 728"
quit_app
check "the new zoom is kept" conf_is "zoom 1 x 150 y 120 orientation landscape "

# ---- A place off every screen is not taken ----
printf 'zoom 1\nx 5000\ny 4000\n' >"$conf"
start_app
check "a place off every screen is not taken" has_geometry "0 0 728 728"
quit_app
check "an off-screen run ends well" test $? -eq 0
check "an off-screen place is no error" err_is ""

# ---- A damaged file: one line on stderr, the defaults, and a sound file at the end ----
printf 'zoom 2\nx 20\ny banana\n' >"$conf"
start_app
check "a damaged file is not used" has_geometry "0 0 728 728"
quit_app
check "a damaged file costs one line" err_is \
  "cakeline: the window settings '$conf' are damaged (line 3); they are not used"
check "a damaged file is written anew at the end" conf_is "zoom 1 x 0 y 0 orientation landscape "

# ---- An unwritable place: one line on stderr, the run is not harmed ----
XDG_CONFIG_HOME="$work/blocked" start_app --on-top
check "--on-top keeps the window above others" wait_until 50 eval \
  "timeout 5 xprop -id \"\$(window_id)\" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
touch "$work/blocked"  # a file where the folder would be
quit_app
check "an unwritable file does not change the exit status" test $? -eq 0
check "an unwritable file costs one line" err_is \
  "cakeline: cannot write the window settings '$work/blocked/cakeline/window.conf': Not a directory"

# ---- Headless runs neither read nor write the settings ----
printf 'zoom 3\nx 1\ny 2\n' >"$conf"
before=$(cat "$conf")
"$cakeline" --headless --folder "$folder" --frames 3 >/dev/null 2>"$work/err.txt"
check "a headless run leaves the settings as they are" test "$(cat "$conf")" = "$before"
check "a headless run reads nothing" test ! -s "$work/err.txt"
XDG_CONFIG_HOME="$work/fresh" "$cakeline" --headless --folder "$folder" --frames 3 >/dev/null 2>&1
check "a headless run writes nothing" test ! -e "$work/fresh"

report_checks
