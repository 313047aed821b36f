#!/usr/bin/env bash
# cakeline's GIF recordings: --gif ranges checked frame by frame against --screenshot-at
# pictures of the same frames, the command line's errors, runs killed with SIGKILL in the middle
# of a recording, and F9 in a real window under Xvfb with its red dot.
# Usage: gif_recording_test.sh CAKELINE GIF_COMPARE GIF_FRAMES JOURNAL   (GIF_KEEP=1 keeps files)
set -uo pipefail
cakeline="$(realpath "$1")"
compare_gif="$(realpath "$2")"
gif_frames="$(realpath "$3")"
journal="$(realpath "$4")"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/../support/checks.sh"
source "$here/../support/xvfb.sh"
work=$(mktemp -d /tmp/tessaril-gif.XXXXXX)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  stop_xvfb
  [ -n "${GIF_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

# A fresh folder with the build's assets: no earlier game's documents.
make_folder() {
  mkdir -p "$1"
  ln -s "$(dirname "$cakeline")/Assets" "$1/Assets"
}
# Hundredths for n frames of 33 ms, rounded.
hundredths() { echo $((($1 * 33 + 5) / 10)); }

# ---- Headless ranges against the screenshots of the same frames --------------------------------
# The menu sliding in after start-up (frame 0 on), and the level journey's round: a bomb, a
# cake made and served.
ranges="0:45 380:665"
make_folder "$work/h"
args=()
for range in $ranges; do
  from=${range%:*} to=${range#*:}
  args+=(--gif "$range:$work/h/r$from.gif")
  for ((n = from; n <= to; n++)); do args+=(--screenshot-at "$n:$work/h/s$n.png"); done
done
"$cakeline" --headless --folder "$work/h" --replay "$journal" --frames 700 "${args[@]}" \
  >"$work/h/log.txt" 2>&1
check "headless recording run exits 0" test $? -eq 0
for range in $ranges; do
  from=${range%:*} to=${range#*:}
  "$compare_gif" "$work/h/r$from.gif" "$work/h/s" "$from" "$to" 48 1.5 >"$work/h/c$from.txt"
  status=$?
  cat "$work/h/c$from.txt"
  check "frames $range: every frame as its screenshot, unchanged pixels exact" test $status -eq 0
done
check "ImageMagick reads the round's GIF with every stored frame" \
  test "$(identify "$work/h/r380.gif" | wc -l)" = "$("$gif_frames" "$work/h/r380.gif" | cut -d' ' -f1)"
check "the round's GIF lasts its frames' time" \
  test "$("$gif_frames" "$work/h/r380.gif" | cut -d' ' -f2)" = "$(hundredths 286)"

# ---- The command line's errors ------------------------------------------------------------------
"$cakeline" --headless --gif 5:3:x.gif >/dev/null 2>"$work/err.txt"
check "FROM after TO is refused with status 2" test $? -eq 2
check "FROM after TO is explained" grep -qx \
  "cakeline: --gif takes FROM:TO:FILE with FROM not after TO, not '5:3:x.gif'" "$work/err.txt"
for bad in "5:x.gif" "a:9:x.gif" "3:9:" "3:9"; do
  "$cakeline" --headless --gif "$bad" >/dev/null 2>"$work/err.txt"
  check "--gif '$bad' is refused" test $? -eq 2
done
make_folder "$work/e"
"$cakeline" --headless --folder "$work/e" --frames 50 --gif "10:100:$work/e/cut.gif" \
  --gif "80:90:$work/e/late.gif" --gif "1:2:/nonexistent-folder/z.gif" >/dev/null 2>"$work/err.txt"
check "recordings not made whole make the status 1" test $? -eq 1
check "a range cut short says what it holds" grep -qx \
  "cakeline: '$work/e/cut.gif' holds frames 10 to 50 only, not 10 to 100" "$work/err.txt"
check "a range cut short is a whole GIF of its frames" \
  test "$("$gif_frames" "$work/e/cut.gif" | cut -d' ' -f2)" = "$(hundredths 41)"
check "a range past the end is reported" grep -qx \
  "cakeline: frame 80 is past the end of the run (the last frame was 50): '$work/e/late.gif' was not written" \
  "$work/err.txt"
check "a range past the end writes nothing" test ! -e "$work/e/late.gif"
check "an unwritable GIF is reported" grep -qx \
  "cakeline: cannot write '/nonexistent-folder/z.gif'" "$work/err.txt"

# ---- SIGKILL in the middle of a recording -------------------------------------------------------
# Killed at different moments, the file is a whole GIF of the frames written so far.
size() { stat -c %s "$1" 2>/dev/null || echo 0; }
for bytes in 20000 60000 150000; do
  make_folder "$work/k$bytes"
  gif="$work/k$bytes/long.gif"
  "$cakeline" --headless --folder "$work/k$bytes" --replay "$journal" --frames 100000 \
    --gif "0:100000:$gif" >/dev/null 2>&1 &
  app=$!
  wait_until 600 eval '[ "$(size "$gif")" -gt "$bytes" ] || ! kill -0 "$app" 2>/dev/null'
  kill -9 "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
  frames=$("$gif_frames" "$gif")
  check "killed after $bytes bytes: a whole GIF ($frames)" test -n "$frames" -a "${frames%% *}" -gt 0
done

# ---- F9 in the window ---------------------------------------------------------------------------
# Records to Documents/recording-<first frame>.gif; a red dot above the screen's top-right corner
# shows in the window while recording, and in no picture the program writes.
dot_x=603 dot_y=18
pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr 'a-f' 'A-F'
}
shot() { timeout 20 import -silent -window root "$1"; }
logged() { grep -c "$1" "$work/w/log.txt"; }
# Presses F9 until the log has one more line with $1 (a key sent before the window has the
# keyboard can be lost on a busy machine).
press_f9() {
  f9_line="$1"
  f9_before=$(logged "$f9_line")
  for _ in 1 2 3 4 5; do
    timeout 10 xdotool key F9
    wait_until 30 eval '[ "$(logged "$f9_line")" -gt "$f9_before" ]' && return 0
  done
  return 1
}
if start_xvfb "$work"; then
  export SDL_AUDIODRIVER=dummy
  make_folder "$work/w"
  "$cakeline" --folder "$work/w" --frames 100000 --window-screenshot "$work/w/window.png" \
    >"$work/w/log.txt" 2>&1 &
  app=$!
  wait_until 150 window_exists Tessaril
  check "F9: the window opens" window_exists Tessaril
  # Keys are sent only once the window has the keyboard focus.
  check "F9: the window takes the keyboard focus" wait_until 100 window_focused Tessaril
  shot "$work/w/before.png"
  before_dot=$(pixel "$work/w/before.png" $dot_x $dot_y)
  # A screenshot taken now shows the dot's pixel in COLOUR.
  dot_shows() {  # dot_shows COLOUR PICTURE
    shot "$2" && [ "$(pixel "$2" $dot_x $dot_y)" = "$1" ]
  }
  check "F9 starts a recording" press_f9 "Recording started:"
  check "F9: the red dot shows in the window while recording" \
    wait_until 50 dot_shows "#FF0000" "$work/w/recording.png"
  check "F9 stops the recording" press_f9 "Recording saved:"
  check "F9: the dot goes with the recording" \
    wait_until 50 dot_shows "$before_dot" "$work/w/after.png"
  line=$(grep -m1 "Recording saved:" "$work/w/log.txt")
  first=$(sed -n 's/.*frames \([0-9]*\) to.*/\1/p' <<<"$line")
  last=$(sed -n 's/.*to \([0-9]*\))$/\1/p' <<<"$line")
  gif="$work/w/Documents/recording-$first.gif"
  check "F9: the recording is Documents/recording-<first frame>.gif" test -s "$gif"
  check "F9: its path goes to the debug output" grep -q "Documents/recording-$first.gif" <<<"$line"
  check "F9: the recording lasts its frames' time" \
    test "$("$gif_frames" "$gif" | cut -d' ' -f2)" = "$(hundredths $((last - first + 1)))"
  check "F9: the recording is of the application screen" \
    test "$(identify -format '%w %h\n' "$gif" | head -n 1)" = "480 320"
  # A recording still running when the window closes is closed whole, and the program's own
  # window picture has no dot.
  check "F9 starts a second recording" press_f9 "Recording started:"
  timeout 10 xdotool key Escape
  wait_until 100 eval '! kill -0 "$app" 2>/dev/null'
  wait "$app" 2>/dev/null
  app=""
  check "the window's end saves the running recording" test "$(logged "Recording saved:")" -eq 2
  second=$(ls "$work/w/Documents"/recording-*.gif | grep -v "recording-$first.gif" | head -n 1)
  check "the second recording is a whole GIF" eval "\"\$gif_frames\" \"${second:-none}\" >/dev/null"
  check "no dot in the program's window picture" \
    test "$(pixel "$work/w/window.png" $dot_x $dot_y)" = "$(pixel "$work/w/before.png" $dot_x $dot_y)"
else
  check "an X server for the F9 checks" false
fi

report_checks
