#!/usr/bin/env bash
# The command line's options with values, headless: each bad value is refused with its own
# message and exit status 2, and each good value reaches the output it names.
set -uo pipefail
cakeline="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# refused "MESSAGE" ARGS...: the run stops before starting, with exactly MESSAGE on stderr.
refused() {
  local message="$1"
  shift
  "$cakeline" --headless "$@" >"$work/out.txt" 2>"$work/err.txt"
  local status=$?
  check "$* exits 2" test "$status" -eq 2
  check "$* says: $message" test "$(cat "$work/err.txt")" = "$message"
}

refused "cakeline: --frames takes a whole number, not 'abc'" --frames abc
refused "cakeline: --frames takes a whole number, not '-1'" --frames -1
refused "cakeline: --frames takes a whole number, not '100000001'" --frames 100000001
refused "cakeline: --frames takes a whole number, not '5x'" --frames 5x
refused "cakeline: --zoom takes 1, 2 or 3, not '0'" --zoom 0
refused "cakeline: --zoom takes 1, 2 or 3, not '4'" --zoom 4
refused "cakeline: --zoom takes 1, 2 or 3, not ''" --zoom ""
refused "cakeline: --screenshot-at takes FRAME:FILE, not '5'" --screenshot-at 5
refused "cakeline: --state-at takes FRAME:FILE, not 'x:a.json'" --state-at x:a.json
refused "cakeline: --gif takes FROM:TO:FILE with FROM not after TO, not '5:2:a.gif'" \
  --gif 5:2:a.gif
refused "cakeline: --state needs a value (see --help)" --state
refused "cakeline: unknown option '--bogus' (see --help)" --bogus

# The ends of the ranges are taken, and every file option writes the file it names.
out="$work/out"
mkdir -p "$out"
"$cakeline" --headless --frames 0 --zoom 1 --state "$out/zero.json" >"$work/log.txt" 2>&1
check "--frames 0 and --zoom 1 are taken" test $? -eq 0
check "--state after no frames is written" test -s "$out/zero.json"
"$cakeline" --headless --frames 3 --zoom 3 --screenshot "$out/screen.png" \
  --window-screenshot "$out/window.png" --state "$out/state.json" \
  --audio-capture "$out/sound.wav" --record "$out/input.journal" \
  --screenshot-at "1:$out/at1.png" --state-at "2:$out/at2.json" >"$work/log.txt" 2>&1
check "a run with every file option exits 0" test $? -eq 0
for file in screen.png window.png state.json sound.wav input.journal at1.png at2.json; do
  check "$file is written" test -e "$out/$file"
done
check "the screenshot is a PNG" grep -q "PNG" "$out/screen.png"
check "the state is JSON" grep -q "^{" "$out/state.json"
check "the capture is a WAV" grep -q "WAVE" "$out/sound.wav"

# --replay and --folder reach the journal reader and the folder choice.
"$cakeline" --headless --replay "$work/none.journal" >"$work/log.txt" 2>"$work/err.txt"
check "a missing --replay journal exits 2" test $? -eq 2
check "a missing --replay journal is named" grep -q "none.journal" "$work/err.txt"
"$cakeline" --headless --frames 1 --folder "$work/empty" >"$work/log.txt" 2>&1
check "--folder is where the app looks for its assets" \
  grep -q "File not found: $work/empty/Assets/Images/" "$work/log.txt"

report_checks
