#!/usr/bin/env bash
# An installed app (executable in PREFIX/games or PREFIX/bin, assets in PREFIX/share/...) keeps
# its documents in the user's data folder; --folder and a build used in place keep theirs.
# Runs copies of cakeline in fake installed trees with HOME and XDG_DATA_HOME in a temp folder.
#
# Usage: installed_folders_test.sh CAKELINE ASSETS_DIR JOURNAL
set -uo pipefail
cakeline=$1
assets=$2
journal=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaril-installed.XXXXXX")
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT

# A clean environment for each run: the path, and the sanitizer settings of a sanitized build.
clean=(env -i PATH="$PATH" ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"}
  ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"})

# install_at TREE BIN SHARE: a copy of the program in TREE/BIN/ and its assets in TREE/SHARE/.
# A copy, not a link: the runtime finds its folder from the real executable.
install_at() {
  mkdir -p "$1/$2" "$1/$3"
  cp "$cakeline" "$1/$2/cakeline"
  cp -r "$assets/." "$1/$3/"
}
# play TREE/BIN/cakeline [ENV...]: the high-score journal, headless, with a home of its own.
play() {
  local program=$1
  shift
  "${clean[@]}" "$@" "$program" --headless --replay "$journal" >"$work/out.txt" 2>&1
}
same() { cmp -s "$1" "$2" || { echo "  $1 differs from $2"; return 1; }; }
missing() { [ ! -e "$1" ] || { echo "  $1 should not exist"; return 1; }; }

# The scores a game played in place saves, to compare the installed runs with.
mkdir -p "$work/beside"
cp -r "$assets" "$work/beside/Assets"
"$cakeline" --headless --folder "$work/beside" --replay "$journal" >/dev/null 2>&1
check "the journal saves a high score" test -s "$work/beside/Documents/MyScore.dat"

# Installed layouts and data homes: where the documents must end up.
# tree bin share | environment | documents folder
while IFS='|' read -r layout envs expected; do
  read -r tree bin share <<<"$layout"
  install_at "$work/$tree" "$bin" "$share"
  read -r -a vars <<<"${envs//@/$work}"
  play "$work/$tree/$bin/cakeline" "${vars[@]}"
  status=$?
  docs="${expected//@/$work}"
  check "$tree: runs (exit $status)" test "$status" -eq 0
  check "$tree: high scores in $docs" same "$work/beside/Documents/Scores.dat" "$docs/Scores.dat"
  check "$tree: personal best in $docs" same "$work/beside/Documents/MyScore.dat" "$docs/MyScore.dat"
  check "$tree: nothing written beside the program" missing "$work/$tree/$bin/Documents"
  check "$tree: nothing written into the assets" missing "$work/$tree/$share/Documents"
done <<'CASES'
games usr/games usr/share/games/cakeline|HOME=@/home1|@/home1/.local/share/cakeline
xdg usr/games usr/share/games/cakeline|HOME=@/home2 XDG_DATA_HOME=@/data2|@/data2/cakeline
relative usr/games usr/share/games/cakeline|HOME=@/home3/ XDG_DATA_HOME=data3|@/home3/.local/share/cakeline
bin opt/bin opt/share/cakeline|HOME=@/home4|@/home4/.local/share/cakeline
CASES

# --folder keeps today's rule for an installed program too: its Documents/, no data folder.
mkdir -p "$work/chosen"
cp -r "$assets" "$work/chosen/Assets"
"${clean[@]}" HOME="$work/home5" "$work/games/usr/games/cakeline" --headless \
  --folder "$work/chosen" --replay "$journal" >/dev/null 2>&1
check "--folder: scores in its Documents/" same "$work/beside/Documents/Scores.dat" \
  "$work/chosen/Documents/Scores.dat"
check "--folder: no data folder made" missing "$work/home5"

# In the window as well: the first start copies the default table into the data folder.
start_xvfb "$work"
"${clean[@]}" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy HOME="$work/home8" timeout 60 \
  "$work/games/usr/games/cakeline" --frames 20 >"$work/win.txt" 2>&1
status=$?
check "window: runs (exit $status)" test "$status" -eq 0
check "window: default scores in the data folder" same "$assets/Scores.dat" \
  "$work/home8/.local/share/cakeline/Scores.dat"
check "window: nothing written beside the program" missing "$work/games/usr/games/Documents"

# A data folder that already holds scores keeps them: the default table is not copied over.
mkdir -p "$work/home6/.local/share/cakeline"
head -c 196 /dev/urandom >"$work/home6/.local/share/cakeline/Scores.dat"
cp "$work/home6/.local/share/cakeline/Scores.dat" "$work/kept.dat"
"${clean[@]}" HOME="$work/home6" "$work/games/usr/games/cakeline" --headless --frames 30 \
  >/dev/null 2>&1
check "existing scores are kept" same "$work/kept.dat" "$work/home6/.local/share/cakeline/Scores.dat"

# Nowhere to keep documents: a clear message, exit status 1, nothing touched.
echo "keep" >"$work/blocker"
# environment | message
while IFS='|' read -r envs message; do
  read -r -a vars <<<"${envs//@/$work}"
  "${clean[@]}" "${vars[@]}" "$work/games/usr/games/cakeline" --headless --frames 5 \
    >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  check "refused ($envs): exit 1, not $status" test "$status" -eq 1
  check "refused ($envs): says why" test "$(cat "$work/err.txt")" = "${message//@/$work}"
done <<'CASES'
HOME=@/home7 XDG_DATA_HOME=@/blocker|cakeline: cannot create the documents folder '@/blocker/cakeline/': Not a directory
HOME=@/blocker/home|cakeline: cannot create the documents folder '@/blocker/home/.local/share/cakeline/': Not a directory
XDG_DATA_HOME=relative|cakeline: neither XDG_DATA_HOME nor HOME tells where to keep the documents
CASES
echo "keep" >"$work/blocker.expected"
check "the blocking file is untouched" same "$work/blocker.expected" "$work/blocker"

report_checks
