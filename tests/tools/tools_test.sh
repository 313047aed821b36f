#!/usr/bin/env bash
# Journals, snapshots at frames, zoom and the simulator's keys, through cakeline: headless runs
# compared byte for byte, and window runs on a private Xvfb display driven by xdotool.
# Every X call is bounded by a timeout; the display and the programs are always stopped.
set -uo pipefail
cakeline="$(realpath "$1")"
work=$(mktemp -d /tmp/tessaril-tools.XXXXXX)
# The window remembers its zoom and place per user: these runs keep theirs in the work folder.
export XDG_CONFIG_HOME="$work/config"
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  stop_xvfb
  wait 2>/dev/null
  # TOOLS_TEST_KEEP=1 keeps the work folder for a look at what failed.
  [ -n "${TOOLS_TEST_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
same() { cmp -s "$1" "$2"; }
differ() { ! cmp -s "$1" "$2"; }

# A folder of its own per run: a copy of the program beside the game's assets, so that the
# window's Documents/ lands in it, and headless runs take it with --folder.
make_folder() {
  mkdir -p "$1"
  cp "$cakeline" "$1/cakeline"
  ln -s "$(dirname "$cakeline")/Assets" "$1/Assets"
}

# Runs cakeline headless in a fresh folder of its own ($1), so that no other run's documents
# (the score files) reach its state.
headless_in() {
  local folder="$1"; shift
  make_folder "$folder"
  "$cakeline" --headless --folder "$folder" "$@"
}

cat >"$work/hand.txt" <<'JOURNAL'
# a hand-written journal: a tap, a drag and two characters on the landscape screen
5 tap 300 150
12 press 200 100
13 move 260 140
14 move 320 180      # still held
15 release 330 190
20 char 65 1
21 char 98
JOURNAL

# ---- Headless: the same journal twice gives byte-identical outputs --------------------------
for run in 1 2; do
  make_folder "$work/h$run"
  (cd "$work/h$run" && ./cakeline --headless --folder "$work/h$run" --replay "$work/hand.txt" \
    --screenshot-at 10:a.png --state-at 10:s.json --screenshot last.png --state last.json \
    --window-screenshot window.png --audio-capture audio.wav >out.txt 2>&1)
  check "headless replay run $run exits 0" test $? -eq 0
done
for f in a.png s.json last.png last.json window.png audio.wav; do
  check "headless replay: $f written" test -s "$work/h1/$f"
  check "headless replay: $f identical on two runs" same "$work/h1/$f" "$work/h2/$f"
done
for f in "$work"/h1/Documents/*; do
  [ -e "$f" ] || continue
  check "headless replay: $(basename "$f") identical on two runs" same "$f" "$work/h2/Documents/$(basename "$f")"
done
check "window screenshot is the landscape skin" \
  test "$(identify -format '%wx%h' "$work/h1/window.png")" = "728x383"

# Without --frames a replay runs 60 frames past the journal's last frame: a state snapshot at
# that frame is written, one a frame later is not (and the run says so, with status 1).
headless_in "$work/f65" --replay "$work/hand.txt" --state-at 81:"$work/end.json" \
  --state-at 82:"$work/past.json" >/dev/null 2>"$work/err.txt"
check "a snapshot past the end fails the run" test $? -eq 1
check "the last frame of the replay is 60 after the journal's" test -s "$work/end.json"
check "a snapshot past the end is not written" test ! -e "$work/past.json"
check "a snapshot past the end is reported" grep -q "frame 82 is past the end of the run" "$work/err.txt"

# A bad journal stops the program before it starts, with the line and what is wrong.
printf '0 tap 1 2\n\n9 press 1 2\n3 release 1 2\n' >"$work/bad.txt"
"$cakeline" --headless --replay "$work/bad.txt" --screenshot "$work/never.png" >/dev/null 2>"$work/err.txt"
check "a bad journal exits 2" test $? -eq 2
check "a bad journal names its line" test "$(cat "$work/err.txt")" = \
  "cakeline: journal $work/bad.txt, line 4: frame 3 goes back (the line before has frame 9)"
check "a bad journal runs nothing" test ! -e "$work/never.png"
"$cakeline" --headless --zoom 5 >/dev/null 2>&1
check "a zoom other than 1, 2 or 3 is refused" test $? -eq 2

# ---- The window, on a private display ----------------------------------------------------------
if ! start_xvfb "$work" 1600x1600x24; then
  check "an X server starts" false
  report_checks
  exit 1
fi
export SDL_AUDIODRIVER=dummy
xdo() { timeout 10 xdotool "$@" >/dev/null 2>&1; }
shot() { timeout 20 import -silent -window root "$1"; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# Starts cakeline from folder $1 with the remaining arguments and waits for its window.
start_app() {
  local folder="$1"; shift
  (cd "$folder" && exec timeout 90 ./cakeline "$@") >"$folder/log.txt" 2>&1 &
  app=$!
  # Keys are sent only once the window has the keyboard focus.
  wait_until 100 window_focused Tessaril
}
# Waits up to $1 seconds for the program to end; its exit status in $status.
wait_app() {
  status=124
  if wait_until $(($1 * 10)) eval '! kill -0 "$app" 2>/dev/null'; then
    wait "$app"
    status=$?
    app=""
    return 0
  fi
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; app=""
  return 1
}
# The frame stamp of the first journal line that matches $2 in file $1.
stamp() { grep -m1 -- "$2" "$1" | cut -d' ' -f1; }
# Waits until the journal $1 being recorded has a line that matches $2.
recorded() { wait_until 100 grep -q -- "$2" "$1"; }
# Whether two pictures have the same pixels.
looks_same() { test "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0"; }
looks_different() { ! looks_same "$1" "$2"; }
# Takes pictures of the whole display into FILE until one looks as asked against PICTURE.
shot_until() {  # shot_until FILE looks_same|looks_different PICTURE
  local i
  for ((i = 0; i < 30; i++)); do
    shot "$1"
    "$2" "$1" "$3" && return 0
  done
  return 1
}

# A hand-written journal replayed in the window reaches what the same journal reaches headless.
make_folder "$work/w1"
start_app "$work/w1" --replay "$work/hand.txt" --frames 40 --screenshot shot.png --state state.json
check "window replay: the window opens" test $? -eq 0
wait_app 30
check "window replay exits 0" test "$status" -eq 0
headless_in "$work/w1h" --replay "$work/hand.txt" --frames 40 --screenshot "$work/w1/hl.png" \
  --state "$work/w1/hl.json" >/dev/null 2>&1
check "window replay gives the headless screen" same "$work/w1/shot.png" "$work/w1/hl.png"
check "window replay gives the headless state" same "$work/w1/state.json" "$work/w1/hl.json"

# Record a session driven by xdotool, replay it headless, compare the final screens. The run is
# long enough for the input to arrive even on a busy machine.
make_folder "$work/w2"
start_app "$work/w2" --record rec.txt --frames 300 --screenshot shot.png
check "recording: the window opens" test $? -eq 0
xdo mousemove 300 150 mousedown 1
xdo mousemove 320 160
xdo mousemove 340 170 mouseup 1
recorded "$work/w2/rec.txt" " release 340 170$"
xdo mousemove 400 200 click 1
xdo type --delay 50 "ab"
wait_app 30
check "recording run exits 0" test "$status" -eq 0
check "recording: the press is written" grep -q " press 300 150$" "$work/w2/rec.txt"
check "recording: a move while held is written" grep -q " move 320 160$" "$work/w2/rec.txt"
check "recording: the release is written" grep -q " release 340 170$" "$work/w2/rec.txt"
check "recording: characters with their Shift state" grep -q " char 98 0$" "$work/w2/rec.txt"
headless_in "$work/w2h" --replay "$work/w2/rec.txt" --frames 300 --screenshot "$work/w2/hl.png" \
  >/dev/null 2>&1
check "recorded session replayed headless gives the window's screen" \
  same "$work/w2/shot.png" "$work/w2/hl.png"

# The simulator's keys: F5 stops the frame count, F6 steps one frame, F2 draws the overlay
# over the window only, F12 writes a screenshot into the documents.
make_folder "$work/w3"
start_app "$work/w3" --record rec.txt
check "keys: the window opens" test $? -eq 0
# The pause is confirmed by two clicks a second apart that carry the same frame stamp, and asked
# again if not (first looking whether a late F5 has paused it after all). The second of a pair
# is waited for in the journal; keys and clicks reach the program in the order they were sent.
click_pair() {  # click_pair Y: two clicks a second apart; their stamps in $first and $second
  xdo mousemove 300 "$1" click 1
  sleep 1  # the span the frames must stand still for, not a wait for something to happen
  xdo mousemove 400 "$1" click 1
  recorded "$work/w3/rec.txt" "press 400 $1\$"
  first=$(stamp "$work/w3/rec.txt" "press 300 $1\$")
  second=$(stamp "$work/w3/rec.txt" "press 400 $1\$")
}
paused=""; later=""
for attempt in 1 2 3; do
  xdo key F5
  click_pair $((140 + attempt))
  if [ -z "$first" ] || [ "$first" != "$second" ]; then click_pair $((150 + attempt)); fi
  if [ -n "$first" ] && [ "$first" = "$second" ]; then paused=$first; later=$second; break; fi
done
shot "$work/w3/plain.png"
xdo key F2
shot_until "$work/w3/overlay.png" looks_different "$work/w3/plain.png"
xdo key F2
shot_until "$work/w3/plain2.png" looks_same "$work/w3/plain.png"
xdo key F6
xdo mousemove 300 250 click 1
xdo key F12
recorded "$work/w3/rec.txt" "press 300 250$"
wait_until 100 eval 'ls "$work"/w3/Documents/screenshot-*.png >/dev/null 2>&1'
xdo key F5
# The clouds move once the frames go on again.
shot_until "$work/w3/moving.png" looks_different "$work/w3/plain2.png"
xdo mousemove 500 250 click 1
xdo key Escape
wait_app 20
check "keys: Escape ends the run with status 0" test "$status" -eq 0
stepped=$(stamp "$work/w3/rec.txt" "press 300 250$")
resumed=$(stamp "$work/w3/rec.txt" "press 500 250$")
check "F5: no frame runs while paused" test "${paused:-x}" = "${later:-y}"
check "F6: exactly one frame while paused" test "$((paused + 1))" = "${stepped:-y}"
check "F5 again: the frames go on" test "${resumed:-0}" -gt "${stepped:-0}"
check "F2: the overlay shows in the window" differ "$work/w3/plain.png" "$work/w3/overlay.png"
check "F2 again: the overlay is gone" looks_same "$work/w3/plain.png" "$work/w3/plain2.png"
check "F12: the screenshot is in the documents" test -s "$work/w3/Documents/screenshot-$stepped.png"
check "F12: its path goes to the debug output" \
  grep -q "Documents/screenshot-$stepped.png" "$work/w3/log.txt"
check "F12: the screenshot is of the application screen" \
  test "$(identify -format '%wx%h' "$work/w3/Documents/screenshot-$stepped.png")" = "480x320"
check "the simulator's keys never reach the game" \
  test "$(grep -c " char " "$work/w3/rec.txt")" = "1"

# Zoom 2: a window twice the size with every pixel doubled, shape included; clicks reach the
# game in unzoomed coordinates, and the home button still takes the exit path.
make_folder "$work/z1"
# No frame limit: on a busy machine the window could close before its picture is taken.
start_app "$work/z1" --screenshot-at 3:drawn.png
check "zoom 1: the window opens" test $? -eq 0
wait_until 100 test -s "$work/z1/drawn.png"
shot "$work/z1/root.png"
xdo mousemove 660 192 click 1  # the home button
wait_app 20
make_folder "$work/z2"
start_app "$work/z2" --zoom 2 --record rec.txt --screenshot-at 3:drawn.png
check "zoom 2: the window opens" test $? -eq 0
wait_until 100 test -s "$work/z2/drawn.png"
shot "$work/z2/root.png"
size=$(timeout 5 xwininfo -name Tessaril | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
check "zoom 2: the window is twice the size" test "$size" = "1456x1456"
xdo mousemove 600 300 click 1
recorded "$work/z2/rec.txt" " release 300 150$"
xdo mousemove 1320 384 click 1  # the home button, at (660, 192) unzoomed
wait_app 20
check "zoom 2: the home button ends the run" test "$status" -eq 0
check "zoom 2: a click reaches the game unzoomed" grep -q " press 300 150$" "$work/z2/rec.txt"
check "zoom 2: the home button press is unzoomed" grep -q " press 660 192$" "$work/z2/rec.txt"
# Corners of the device (outside and just inside its rounded shape) and points of the case:
# each zoomed pixel is a 2x2 block of the unzoomed one. The screen itself may animate.
for point in "0 0" "727 0" "0 382" "727 382" "6 6" "12 12" "24 24" "720 376" "60 200" "700 60" "365 365"; do
  set -- $point
  one=$(pixel "$work/z1/root.png" "$1" "$2")
  check "zoom 2: pixel ($1, $2) is a 2x2 block" test \
    "$one|$one" = "$(pixel "$work/z2/root.png" $(($1 * 2)) $(($2 * 2)))|$(pixel "$work/z2/root.png" $(($1 * 2 + 1)) $(($2 * 2 + 1)))"
done
convert "$work/z1/root.png" -crop 728x383+0+0 +repage -fill black -draw "rectangle 131,30 610,349" \
  "$work/z1/device.png"
convert "$work/z2/root.png" -crop 1456x766+0+0 +repage -sample 728x383 -fill black \
  -draw "rectangle 131,30 610,349" "$work/z2/device.png"
check "zoom 2: the whole device, shape included, is the unzoomed one doubled" \
  test "$(compare -metric AE "$work/z1/device.png" "$work/z2/device.png" null: 2>&1)" = "0"

report_checks
