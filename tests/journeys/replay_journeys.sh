#!/usr/bin/env bash
# The journeys' journals replayed headless by cakeline itself, each in a fresh folder: asserts on
# the state at chosen frames, on the score files' bytes and on screenshot pixels.
# Usage: replay_journeys.sh CAKELINE JOURNAL_DIR   (JOURNEYS_KEEP=1 keeps the work folder)
set -uo pipefail
cakeline="$(realpath "$1")"
journals="$(realpath "$2")"
assets="$(dirname "$cakeline")/Assets"
work=$(mktemp -d /tmp/tessaril-journeys.XXXXXX)
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
cleanup() { [ -n "${JOURNEYS_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"; }
trap cleanup EXIT
# is FILE JQ-EXPRESSION VALUE: the expression's value in the state file is VALUE.
is() {
  local got
  got=$(jq -r "$2" "$1" 2>/dev/null)
  [ "$got" = "$3" ] || { echo "  $(basename "$1"): $2 is '$got', not '$3'"; return 1; }
}
# holds FILE JQ-CONDITION: the condition is true of the state file.
holds() {
  jq -e "$2" "$1" >/dev/null 2>&1 || { echo "  $(basename "$1"): $2 does not hold"; return 1; }
}
# A folder of its own per journey, so that no other run's score files reach its state.
fresh_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  ln -s "$assets" "$1/Assets"
}
# replay FOLDER JOURNAL OPTIONS...: replays a journal headless in FOLDER, snapshots included.
replay() {
  local folder="$1" journal="$2"; shift 2
  (cd "$folder" && "$cakeline" --headless --folder "$folder" --replay "$journal" "$@" \
    >out.txt 2>&1)
}
hex() { od -An -v -tx1 "$@" | tr -d ' \n'; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
# The number of pixels that differ between two pictures.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# ---- (1) A level to its end, the level result, level 2 and the quit ---------------------------
j1="$journals/level_to_next_and_quit.journal"
f1="$work/level"
fresh_folder "$f1"
# Frames chosen from the journal: the first hazards are about by frame 200, the round is over at
# 1866 (the Continue tap), the level result shows at 1867 (its Next tap), level 2 is in play at
# 1882 (the in-round menu tap), the menu is open at 1890 and the quit done by the end.
replay "$f1" "$j1" --state-at 200:hazard.json --state-at 1866:over.json \
  --state-at 1867:result.json --screenshot-at 1867:result.png --state-at 1882:level2.json \
  --state-at 1890:menu.json --state end.json
check "level journey: the replay exits 0" test $? -eq 0
check "level journey: a hazard is met" holds "$f1/hazard.json" \
  '.badOneShown + .bananaActive + .bombActive + .plugActive + .beltLocked > 0'
check "level journey: the round is over on the clock" is "$f1/over.json" '[.roundOver, .timeLeft] | @csv' "1,0"
check "level journey: at least two orders served" holds "$f1/over.json" '.ordersServed >= 2'
check "level journey: one cake failed" is "$f1/over.json" .failCount 1
check "level journey: the failed cake cost one of the five lives" is "$f1/over.json" .lives 4
check "level journey: 500 points an order" holds "$f1/over.json" '.score == 500 * .ordersServed'
check "level journey: every hazard of the level came" is "$f1/over.json" .hazardsLeft 0
check "level journey: the level result shows" is "$f1/result.json" .screen LevelResult
# Every unserved order and the failed cake cost a life.
unserved=$(jq '.ordersTotal - .ordersServed' "$f1/over.json")
check "level journey: the penalty is the unserved orders and the failed cake" \
  is "$f1/result.json" .levelPenalty $((unserved + 1))
check "level journey: the level result's purple panel is drawn" \
  test "$(pixel "$f1/result.png" 100 200)" = "srgb(130,74,188)"
check "level journey: level 2 in play" is "$f1/level2.json" '[.screen, .phase, .frozen, .level] | @csv' '"Round",0,0,2'
check "level journey: every unserved order cost a life" is "$f1/level2.json" .lives $((4 - unserved))
check "level journey: level 2 starts with no order served" is "$f1/level2.json" .ordersServed 0
check "level journey: a level finished with lives is worth 1000" \
  is "$f1/level2.json" .score $(($(jq .score "$f1/over.json") + 1000))
check "level journey: one coin (five less the unserved and failed)" is "$f1/level2.json" .coins 1
check "level journey: level 2 has one order more" is "$f1/level2.json" .ordersTotal $(($(jq .ordersTotal "$f1/over.json") + 1))
check "level journey: the in-round menu opens" is "$f1/menu.json" .screen RoundMenu
check "level journey: the quit ends on the main menu" is "$f1/end.json" '[.screen, .phase] | @csv' '"MainMenu",0'
check "level journey: the menu music plays again" is "$f1/end.json" .menuMusicStarted 1
check "level journey: a quit game is not scored" cmp -s "$f1/Documents/Scores.dat" "$assets/Scores.dat"

# ---- (2) A new high score, kept in both files and shown after a restart -----------------------
j2="$journals/new_high_score.journal"
f2="$work/highscore"
fresh_folder "$f2"
# The game is over at 1820 (the tap that leaves the game-over screen), the name entry waits for
# the name at 1831, and the name is taken a frame after Enter and OK.
replay "$f2" "$j2" --state-at 1820:over.json --state-at 1831:entry.json \
  --state-at 1832:named.json --state end.json
check "high-score journey: the replay exits 0" test $? -eq 0
check "high-score journey: the game is over" is "$f2/over.json" '[.screen, .lives, .score] | @csv' '"GameOver",0,2000'
check "high-score journey: the name entry asks for the lowest row" is "$f2/entry.json" '[.screen, .insertRow] | @csv' '"NameEntry",0'
check "high-score journey: the typed name is taken" is "$f2/named.json" .playerName Journey
check "high-score journey: back on the main menu" is "$f2/end.json" .screen MainMenu
check "high-score journey: the entry heads the table in memory" \
  is "$f2/end.json" '.highScores[0] | [.score, .name, .level, .coins] | @csv' '2000,"Journey",1,0'
check "high-score journey: the personal best is the entry" \
  is "$f2/end.json" '.personalBest | [.score, .name, .level, .coins, .firstRun] | @csv' '2000,"Journey",1,0,0'

# Scores.dat: the lowest entry of the default table ("Crumbs") gave way to the new one, written
# as score, 15-byte name with its zero byte and padding, level and coins; the six others are
# the default table's records, byte for byte.
scores="$f2/Documents/Scores.dat"
check "Scores.dat: seven records of 28 bytes" test "$(stat -c %s "$scores" 2>/dev/null)" = 196
check "Scores.dat: the new record's bytes" test "$(hex -N 28 "$scores")" = \
  "d0070000""4a6f75726e657900""0000000000000000""01000000""00000000"
check "Scores.dat: the other records are the default table's" \
  test "$(hex -j 28 "$scores")" = "$(hex -j 28 "$assets/Scores.dat")"
check "Scores.dat: the default's lowest entry is Crumbs" grep -q Crumbs "$assets/Scores.dat"
check "Scores.dat: Crumbs is gone" test -z "$(grep -l Crumbs "$scores")"
best="$f2/Documents/MyScore.dat"
check "MyScore.dat: the best score, no longer the first run's, the name, level and coins" \
  test "$(hex "$best" 2>/dev/null)" = \
  "d0070000""00000000""4a6f75726e657900""0000000000000000""01000000""00000000"

# A restart on the same folder: a small journal opens the high-score screen.
cp "$scores" "$f2/Scores.before"
cp "$best" "$f2/MyScore.before"
printf '# the main menu'"'"'s high-score button\n1 tap 391 140\n' >"$work/highs.journal"
replay "$f2" "$work/highs.journal" --frames 12 --state "$f2/highs.json" --screenshot "$f2/highs.png"
check "after a restart: the run exits 0" test $? -eq 0
check "after a restart: the high-score screen shows" is "$f2/highs.json" '[.screen, .phase] | @csv' '"HighScores",0'
check "after a restart: the table read back is the one written" \
  test "$(jq -c .highScores "$f2/highs.json")" = "$(jq -c .highScores "$f2/end.json")"
# (The personal best is read only when a game ends, to be compared with its score.)
check "after a restart: the score files are as they were" \
  test "$(hex "$scores" "$best")" = "$(hex "$f2/Scores.before" "$f2/MyScore.before")"
# The same screen with the default table differs from it in the table's last row only (where the
# lowest entry is drawn): the new entry is on the screen, nothing else changed.
f0="$work/default"
fresh_folder "$f0"
replay "$f0" "$work/highs.journal" --frames 12 --screenshot "$f0/highs.png"
cover() { convert "$1" -fill black -draw "rectangle 22,283,400,302" "$2"; }
cover "$f2/highs.png" "$f2/covered.png"
cover "$f0/highs.png" "$f0/covered.png"
check "after a restart: the table's last row shows something else than the default's" \
  test "$(differing "$f2/highs.png" "$f0/highs.png")" -gt 0
check "after a restart: the rest of the high-score screen is the default's" \
  test "$(differing "$f2/covered.png" "$f0/covered.png")" = 0

# ---- (3) Every menu panel in and out, pause and resume, the in-round menu's resume --------------
j3="$journals/pause_and_panels.journal"
f3="$work/panels"
fresh_folder "$f3"
# Each panel is looked at a few frames after its tap, and the main menu a frame after the tap
# that left it and its slide-out.
at=(5:HighScores 17:MainMenu 20:Options 33:MainMenu 36:About 49:MainMenu 52:Help 80:MainMenu
  85:Ready 105:MainMenu 110:Ready 142:Round 150:Round 171:Round 173:Round 180:RoundMenu
  200:Round)
options=()
for a in "${at[@]}"; do options+=(--state-at "${a%%:*}:s${a%%:*}.json"); done
replay "$f3" "$j3" "${options[@]}" --state-at 60:page60.json --state-at 65:page65.json \
  --state-at 70:page70.json --screenshot-at 142:play.png --screenshot-at 150:paused.png \
  --screenshot-at 171:paused2.png --screenshot-at 200:resumed.png --state end.json
check "panels journey: the replay exits 0" test $? -eq 0
for a in "${at[@]}"; do
  check "panels journey: frame ${a%%:*} is on ${a#*:}" is "$f3/s${a%%:*}.json" .screen "${a#*:}"
done
for n in 17 33 49 80 105; do
  check "panels journey: the main menu is settled at frame $n" is "$f3/s$n.json" .phase 0
done
check "panels journey: the help's next page" is "$f3/page60.json" .helpPage 2
check "panels journey: the help's next page again" is "$f3/page65.json" .helpPage 3
check "panels journey: the help's previous page" is "$f3/page70.json" .helpPage 2
check "panels journey: the round is in play before the pause" is "$f3/s142.json" '[.phase, .frozen] | @csv' 0,0
check "panels journey: the pause freezes the round" is "$f3/s150.json" .frozen 1
check "panels journey: paused, nothing moves" test "$(differing "$f3/paused.png" "$f3/paused2.png")" = 0
check "panels journey: the pause overlay is drawn" test "$(pixel "$f3/paused.png" 240 100)" = "srgb(106,180,255)"
check "panels journey: still paused until the touch" is "$f3/s171.json" .frozen 1
check "panels journey: a touch goes on with the round" is "$f3/s173.json" .frozen 0
check "panels journey: the in-round menu's resume plays on" is "$f3/s200.json" '[.phase, .frozen, .level] | @csv' 0,0,1
check "panels journey: the overlay is gone after the resume" \
  test "$(pixel "$f3/resumed.png" 240 100)" = "$(pixel "$f3/play.png" 240 100)"
check "panels journey: still playing at the end" is "$f3/end.json" '[.screen, .phase, .frozen] | @csv' '"Round",0,0'
check "panels journey: nothing scored" cmp -s "$f3/Documents/Scores.dat" "$assets/Scores.dat"

report_checks
