#!/usr/bin/env bash
# End-to-end check of the device window on a private Xvfb: the window's shape, the skin, the
# application's screen, a button, the tilt pad, rotation, a double click, the case drag and
# the home button. Every wait is bounded; the X server and the program are stopped at the end.
#
# Usage: device_e2e.sh APP SKIN-FOLDER OUT-FOLDER
# SKIN-FOLDER holds skin_landscape.png and skin_portrait.png as the skin generator drew them.
set -u

app=$1
skins=$2
out=$3

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

rm -rf "$out"
mkdir -p "$out"
cp "$app" "$out/app"  # run from its own folder: its Assets/ and Documents/ go there
log="$out/app.log"
: >"$log"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
xdo() { timeout 10 xdotool "$@"; }
logged() { grep -q -- "$1" "$log"; }
count_logged() { grep -c -- "$1" "$log"; }

app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null
  stop_xvfb
}
trap cleanup EXIT

# Our own X server. A white root makes whatever the shape cuts away plainly white in a
# screenshot.
start_xvfb "$out" 1024x768x24 -wr || { echo "FAIL: no X server could be started"; exit 1; }

# The colour of one pixel of a picture as #RRGGBB.
pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr 'a-f' 'A-F'
}
shot() { timeout 20 import -silent -window root "$out/$1.png"; }
# shot_when NAME X Y COLOUR: screenshots until the pixel shows COLOUR (the program may be slow
# to draw on a busy machine), at most twenty times.
shows() { shot "$1" && [ "$(pixel "$out/$1.png" "$2" "$3")" = "$4" ]; }
shot_when() { wait_until 20 shows "$@"; }
expect_pixel() {  # picture x y colour what
  local got
  got=$(pixel "$out/$1.png" "$2" "$3")
  if [ "$got" = "$4" ]; then pass "$5 ($2,$3) $got"; else fail "$5 at ($2,$3): $got, expected $4"; fi
}
# A window pixel at (wx, wy) against the skin picture's pixel at (sx, sy).
expect_skin() {  # shot skin-picture wx wy sx sy what
  expect_pixel "$1" "$3" "$4" "$(pixel "$skins/$2" "$5" "$6")" "$7"
}
click() { xdo mousemove "$1" "$2" sleep 0.1 mousedown 1 sleep 0.1 mouseup 1; }

white="#FFFFFF"
back="#1F8A70"
button_normal="#FF8800"
button_pressed="#FFEE00"

(cd "$out" && SDL_AUDIODRIVER=dummy exec ./app) 2>>"$log" &
app_pid=$!
wait_until 100 logged "E2E shown" || { echo "FAIL: the program did not come up"; cat "$log"; exit 1; }

# ---- Landscape: the shaped device at (0, 0) ----------------------------------------------------
shot_when landscape 131 30 "$back"
for corner in "0 0" "727 0" "0 382" "727 382" "3 3" "724 379"; do
  expect_pixel landscape $corner "$white" "landscape: root shows outside the device"
done
expect_pixel landscape 400 500 "$white" "landscape: root below the device inside the 728 square"
for point in "60 300" "659 192" "661 298" "659 90" "364 15" "20 191" "129 28"; do
  set -- $point
  expect_skin landscape skin_landscape.png "$1" "$2" "$1" "$2" "landscape: skin"
done
expect_pixel landscape 131 30 "$back" "landscape: screen's top-left pixel shows the app"
expect_pixel landscape 610 349 "$back" "landscape: screen's bottom-right pixel shows the app"
expect_pixel landscape 321 160 "$button_normal" "landscape: button"

# ---- The button: pressed picture while held, callback on release -------------------------------
xdo mousemove 371 190 sleep 0.1 mousedown 1
shot_when pressed 321 160 "$button_pressed"
expect_pixel pressed 321 160 "$button_pressed" "button shows its pressed picture while held"
xdo mouseup 1
wait_until 50 logged "E2E button 7" && pass "button release reaches the callback" ||
  fail "button callback missing"
before=$(count_logged "E2E button 7")
xdo mousemove 371 190 sleep 0.1 click --repeat 2 --delay 60 1

# ---- The tilt pad ------------------------------------------------------------------------------
xdo mousemove 659 90 sleep 0.1 mousedown 1 sleep 0.1 mousemove 669 85
wait_until 50 logged "E2E accel 199 -99" && pass "pad drag tilts the device (199, -99)" ||
  fail "pad reading missing"
# The program takes its input in order: with the pad's reading logged, the double click before
# it has had all its effects.
after=$(count_logged "E2E button 7")
[ "$((after - before))" = 1 ] && pass "a double click acts once" ||
  fail "a double click gave $((after - before)) callbacks"
xdo mouseup 1
wait_until 50 logged "E2E accel 0 0" && pass "pad release levels the device" ||
  fail "pad reset missing"

# ---- Rotation to portrait ----------------------------------------------------------------------
click 661 298
wait_until 50 logged "E2E orientation 1" && pass "rotate button turns the device" ||
  fail "no orientation callback"
shot_when portrait 33 131 "$back"
for corner in "0 0" "382 0" "0 727" "382 727" "3 3" "379 724"; do
  expect_pixel portrait $corner "$white" "portrait: root shows outside the device"
done
expect_pixel portrait 500 100 "$white" "portrait: the landscape part of the square is cut away"
for point in "191 659" "92 668" "291 659" "191 60" "15 400" "31 129"; do
  set -- $point
  expect_skin portrait skin_portrait.png "$1" "$2" "$1" "$2" "portrait: skin"
done
expect_pixel portrait 33 131 "$back" "portrait: screen's top-left pixel shows the app"
expect_pixel portrait 352 610 "$back" "portrait: screen's bottom-right pixel shows the app"
expect_pixel portrait 223 261 "$button_normal" "portrait: button at its screen place"

# ---- Dragging the case moves the window ---------------------------------------------------------
xdo mousemove 12 400 sleep 0.2 mousedown 1 sleep 0.2 mousemove_relative -- 30 20 sleep 0.2 \
  mousemove_relative -- 30 20 sleep 0.3 mouseup 1
shot_when dragged 400 640 "$back"  # in the moved screen only
expect_pixel dragged 3 3 "$white" "dragged: the old corner shows the root"
expect_pixel dragged "$((60 + 33))" "$((40 + 131))" "$back" "dragged: screen moved by (60, 40)"
expect_skin dragged skin_portrait.png "$((60 + 191))" "$((40 + 659))" 191 659 "dragged: home button moved"
expect_pixel dragged "$((60 + 223))" "$((40 + 261))" "$button_normal" "dragged: button moved"

# ---- The home button ends the program -----------------------------------------------------------
click "$((60 + 191))" "$((40 + 659))"
if wait_until 50 eval '! kill -0 "$app_pid" 2>/dev/null'; then
  wait "$app_pid"
  status=$?
  app_pid=""
  [ "$status" = 0 ] && pass "home button ends the program (status 0)" ||
    fail "program ended with status $status"
  logged "E2E exit" && pass "AppExit ran" || fail "AppExit did not run"
else
  fail "the program is still running after the home button"
fi

echo "--- program output ---"
cat "$log"
[ "$failures" = 0 ] || { echo "$failures check(s) failed; screenshots in $out"; exit 1; }
echo "all checks passed; screenshots in $out"
