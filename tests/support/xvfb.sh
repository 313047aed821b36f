# A private X server for window tests, and waits on conditions instead of fixed sleeps.
# Sourced, not run. Needs Xvfb and xdotool.
#
#   source tests/support/xvfb.sh
#   trap 'stop_xvfb; rm -rf "$work"' EXIT
#   start_xvfb "$work" 1024x768x24   # sets DISPLAY
#   wait_until 100 test -s "$work/out.png"   # up to 10 s, in tenths of a second

xvfb_pid=""

# Runs CONDITION-COMMAND every tenth of a second until it succeeds; fails after TENTHS tries.
wait_until() {  # wait_until TENTHS CONDITION-COMMAND...
  local tenths="$1"
  shift
  local i
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# A window whose name is NAME exists on the display.
window_exists() {  # window_exists NAME
  xdotool search --name "^$1\$" >/dev/null 2>&1
}

# The window whose name is NAME has the keyboard focus (keys sent now reach it).
window_focused() {  # window_focused NAME
  local id
  id="$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)"
  [ -n "$id" ] && [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$id" ]
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
}

# Starts Xvfb on a display number it picks itself (so parallel tests never collide), with any
# further options given (such as -wr for a white root), waits until it answers and exports
# DISPLAY, and XDG_CONFIG_HOME as a folder in WORK-FOLDER (so windows remember nothing of the
# user's); the caller's EXIT trap calls stop_xvfb. Fails with the server's own output when it
# does not come up.
start_xvfb() {  # start_xvfb WORK-FOLDER [SCREEN, default 1024x768x24] [XVFB-OPTION...]
  local work="$1" screen="${2:-1024x768x24}"
  shift $(($# < 2 ? $# : 2))
  rm -f "$work/xvfb.display"
  # Xvfb writes its display number to fd 3 once it accepts clients.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" "$@" 3>"$work/xvfb.display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_until 100 eval '[ -s "$work/xvfb.display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null'
  local number
  number="$(head -n 1 "$work/xvfb.display" 2>/dev/null)"
  if [ -z "$number" ]; then
    echo "start_xvfb: no X server came up: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$number"
  # Apps remember their window's zoom and place per user: the runs of one test keep theirs in
  # its work folder, never in the user's own settings nor shared with another test.
  export XDG_CONFIG_HOME="$work/config"
  if ! timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "start_xvfb: the X server on $DISPLAY does not answer" >&2
    return 1
  fi
}
