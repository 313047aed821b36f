#!/usr/bin/env bash
# The Windows programs in a real window under Wine, on a private Xvfb display: the window's shape
# (pixels outside the skin show the desktop), a real click on New game starts a game, typed
# characters reach an edit field, the home button ends the program with status 0, and a missing
# asset shows its message box text and the program goes on.
# Usage: window_test.sh BUILD_WINDOWS_DIR   (WINDOW_TEST_KEEP=1 keeps the work folder)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(realpath "$1")"
source "$here/../support/checks.sh"
source "$here/../support/xvfb.sh"
source "$here/wine.sh"
work=$(mktemp -d /tmp/tessaril-windows-window.XXXXXX)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  wine_session_end
  stop_xvfb
  wait 2>/dev/null
  [ -n "${WINDOW_TEST_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

# The window opens at the top-left corner of Wine's desktop, which fills the X screen: window
# coordinates are screen coordinates. Places of the landscape device (window coordinates):
new_game=(391 70)    # the main menu's New game button
home=(660 192)       # the device's home button
field=(175 208)      # hello's edit field
outside=(2 2)        # the window's corner, outside the rounded case
case_point=(40 192)  # on the device's case
far=(1200 1000)      # the desktop, far from the window

# A Wine prefix of this test's own, so that its desktop belongs to this X display.
export WINEPREFIX="${TESSARIL_WINEPREFIX:-/tmp/tessaril-wine-$(id -u)}-window"
start_xvfb "$work" 1280x1024x24 || { echo "FAILED: no X server came up"; exit 1; }
wine_session_start

pixel_at() {  # pixel_at X Y: the screen's colour there, as ImageMagick names it
  import -silent -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}
# The window is up once the case shows where only the desktop was.
window_shown() { [ "$(pixel_at "${case_point[@]}")" != "$(pixel_at "${far[@]}")" ]; }
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool click 1
}
# A program folder of its own: the program, its assets (some left out if asked) and fonts.
program_folder() {  # program_folder FOLDER EXE ASSETS
  mkdir -p "$1"
  cp "$build/$2" "$1/"
  cp -r "$3" "$1/Assets"
  ln -s "$build/Fonts" "$1/Fonts"
}
start() {  # start FOLDER EXE ARGS...: runs the program there in the background
  local folder="$1" exe="$2"
  shift 2
  (cd "$folder" && exec timeout 120 "$(wine_binary)" "./$exe" "$@") >"$folder/log.txt" 2>&1 &
  app=$!
}
finish() {  # waits for the program; its exit status
  local status
  wait "$app"
  status=$?
  app=""
  return "$status"
}

# ---- The game: its shape, New game, the home button ----------------------------------------
game="$work/game"
program_folder "$game" cakeline.exe "$build/Assets"
start "$game" cakeline.exe --state state.json
check "the window opens" wait_until 300 window_shown
sleep 1
desktop=$(pixel_at "${far[@]}")
check "outside the case the desktop shows" test "$(pixel_at "${outside[@]}")" = "$desktop"
check "the case is drawn" test "$(pixel_at "${case_point[@]}")" != "$desktop"
import -silent -window root -crop 900x500+0+0 "$work/window.png" 2>/dev/null
click "${new_game[@]}"
sleep 2
click "${home[@]}"
finish
check "the home button ends the game with status 0" test $? -eq 0
check "New game was clicked: the game left the main menu" \
  test "$(jq -r .screen "$game/state.json" 2>/dev/null)" != MainMenu

# ---- hello: typed characters reach the edit field ------------------------------------------
hello="$work/hello"
program_folder "$hello" hello.exe "$build/hello-folder/Assets"
start "$hello" hello.exe --state state.json
check "hello's window opens" wait_until 300 window_shown
sleep 1
click "${field[@]}"
sleep 0.5
xdotool type --delay 100 "Ada W"
sleep 1
click "${home[@]}"
finish
check "hello ends with status 0" test $? -eq 0
check "the typed characters (Shift included) reach the edit field" \
  test "$(jq -r .name "$hello/state.json" 2>/dev/null)" = "Ada W"

# ---- A missing asset: its message, then the game goes on -----------------------------------
broken="$work/broken"
program_folder "$broken" cakeline.exe "$build/Assets"
missing=Sounds/Click.snd
rm "$broken/Assets/$missing"
start "$broken" cakeline.exe --state state.json
# Windows ends the lines of its text streams with CR LF.
box_shown() {
  tr -d '\r' <"$broken/log.txt" |
    grep -q "^\[message box\] SoundAdd Error: File not found: .*/broken/Assets/$missing\$"
}
check "the missing sound's message box text" wait_until 300 box_shown
grep "\[message box\]" "$broken/log.txt" | head -n 3
# The box waits for its button; Return presses it and the game goes on to its window.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  window_shown && break
  xdotool key Return
  sleep 1
done
check "after the message the game goes on to its window" wait_until 100 window_shown
click "${home[@]}"
finish
check "the game with a missing sound still ends with status 0" test $? -eq 0

[ -n "${TESSARIL_WINDOW_PICTURE:-}" ] && cp "$work/window.png" "$TESSARIL_WINDOW_PICTURE"
report_checks
