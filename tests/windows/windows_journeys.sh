#!/usr/bin/env bash
# The journeys' journals replayed headless by the Windows cakeline.exe under Wine: first with
# every assertion the Linux build's replay makes, then against the Linux build itself, journal by
# journal: the same states at the chosen frames, the same score-file bytes, and screenshots equal
# pixel for pixel outside the text drawn with native fonts (GDI and FreeType render glyphs a
# little differently).
# Usage: windows_journeys.sh CAKELINE.EXE LINUX_CAKELINE JOURNAL_DIR
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exe="$(realpath "$1")"
linux="$(realpath "$2")"
journals="$(realpath "$3")"
source "$here/../support/checks.sh"
work=$(mktemp -d /tmp/tessaril-windows-journeys.XXXXXX)
trap 'rm -rf "$work"' EXIT

# cakeline.exe behind a name the Linux replay script can run, with its assets beside it.
mkdir -p "$work/bin"
printf '#!/usr/bin/env bash\nexec %q %q "$@"\n' "$here/wine.sh" "$exe" >"$work/bin/cakeline"
chmod +x "$work/bin/cakeline"
ln -s "$(dirname "$exe")/Assets" "$work/bin/Assets"
if bash "$here/../journeys/replay_journeys.sh" "$work/bin/cakeline" "$journals" >"$work/replay.log" 2>&1; then
  check "the journeys' own checks pass on Windows" true
else
  cat "$work/replay.log"
  check "the journeys' own checks pass on Windows" false
fi

# Screenshots may differ where native-font text is drawn, and nowhere else: at most this many
# pixels (a few short lines of text), in pictures of 153,600.
most_text_pixels=1000
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# run PROGRAM FOLDER JOURNAL FRAMES...: a headless replay with a state and a screenshot at each
# of the frames and at the end.
run() {
  local program="$1" folder="$2" journal="$3"
  shift 3
  local options=()
  for f in "$@"; do options+=(--state-at "$f:s$f.json" --screenshot-at "$f:p$f.png"); done
  rm -rf "$folder"
  mkdir -p "$folder"
  ln -s "$(dirname "$linux")/Assets" "$folder/Assets"
  (cd "$folder" && "$program" --headless --folder "$folder" --replay "$journal" \
    "${options[@]}" --state end.json --screenshot end.png >out.txt 2>&1)
}

# compare NAME JOURNAL FRAMES...: the Windows replay against the Linux one.
compare_journey() {
  local name="$1" journal="$journals/$2"
  shift 2
  run "$linux" "$work/$name-linux" "$journal" "$@"
  run "$work/bin/cakeline" "$work/$name-windows" "$journal" "$@"
  check "$name: the Windows replay exits 0" test $? -eq 0
  local l="$work/$name-linux" w="$work/$name-windows"
  for f in "$@" end; do
    local s="s$f.json" p="p$f.png"
    [ "$f" = end ] && s=end.json p=end.png
    check "$name: the state at $f is Linux's" cmp -s "$l/$s" "$w/$s"
    local d
    d=$(differing "$l/$p" "$w/$p")
    echo "  $name, frame $f: ${d%% *} pixels differ from Linux's"
    check "$name: the screen at $f is Linux's outside native text ($d pixels differ)" \
      test "${d%% *}" -le "$most_text_pixels"
  done
  for file in Scores.dat MyScore.dat; do
    if [ -f "$l/Documents/$file" ] || [ -f "$w/Documents/$file" ]; then
      check "$name: $file has Linux's bytes" cmp -s "$l/Documents/$file" "$w/Documents/$file"
    fi
  done
}

compare_journey level level_to_next_and_quit.journal 200 1866 1867 1882 1890
compare_journey highscore new_high_score.journal 1820 1831 1832
compare_journey panels pause_and_panels.journal 5 20 36 52 85 142 150 180 200
report_checks
