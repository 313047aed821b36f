#!/usr/bin/env bash
# The Windows installer under Wine: a silent install puts the game into Program Files with its
# Start-menu entry and its entry in the list of installed programs; the installed game plays the
# high-score journal headless and its scores appear in the user's folder (%APPDATA%\cakeline\);
# a silent uninstall removes the program and keeps the scores.
# Usage: installer_test.sh SETUP.EXE JOURNAL_DIR
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
setup="$(realpath "$1")"
journals="$(realpath "$2")"
source "$here/../support/checks.sh"
source "$here/wine.sh"
wine_ensure_prefix
wine=$(wine_binary)
work=$(mktemp -d /tmp/tessaril-windows-installer.XXXXXX)
trap 'rm -rf "$work"' EXIT

drive="$WINEPREFIX/drive_c"
program="$drive/Program Files/Cakeline"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Cake line"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\cakeline'
appdata=$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
roaming=$("$(dirname "$wine")/winepath" -u "$appdata" 2>/dev/null || true)
[ -n "$roaming" ] || roaming="$drive/users/$(id -un)/AppData/Roaming"
scores="$roaming/cakeline/Scores.dat"
value() { "$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n {$1 = ""; $2 = ""; sub(/^ +/, ""); print}'; }
hex() { od -An -v -tx1 "$@" | tr -d ' \n'; }

"$wine" "$setup" /S >"$work/setup.log" 2>&1
check "the silent install exits 0" test $? -eq 0
check "the game is in Program Files" test -f "$program/cakeline.exe"
check "its assets and fonts are beside it" test -f "$program/Assets/Scores.dat" -a -d "$program/Fonts"
check "the uninstaller is there" test -f "$program/uninstall.exe"
check "the Start menu has the game" test -f "$menu/Cake line.lnk"
check "the Start menu has the uninstaller" test -f "$menu/Uninstall Cake line.lnk"
check "installed programs: the name" test "$(value DisplayName)" = "Cake line"
check "installed programs: the version" test -n "$(value DisplayVersion)"
check "installed programs: the publisher" test "$(value Publisher)" = Tessaril
check "installed programs: the icon" test "$(value DisplayIcon)" = 'C:\Program Files\Cakeline\cakeline.exe,0'
check "installed programs: the size" test -n "$(value EstimatedSize)"
check "installed programs: the silent uninstall" test -n "$(value QuietUninstallString)"

# The Start-menu entry's command: the installed program, started without a folder of its own.
rm -rf "$roaming/cakeline"
(cd "$work" && "$wine" 'C:\Program Files\Cakeline\cakeline.exe' --headless \
  --replay "$journals/new_high_score.journal" --state "$work/end.json" >"$work/play.log" 2>&1)
check "the installed game plays the high-score journal" test $? -eq 0
check "the high score is in its state" grep -q '"name":"Journey"' "$work/end.json"
check "the scores are in the user's folder" test -f "$scores"
check "the new record heads Scores.dat" test "$(hex -N 28 "$scores" 2>/dev/null)" = \
  "d0070000""4a6f75726e657900""0000000000000000""01000000""00000000"
check "nothing was written into Program Files" test ! -e "$program/Documents"
cp "$scores" "$work/Scores.kept"

# The uninstaller copies itself elsewhere and returns at once; wait for its work to be done.
"$wine" 'C:\Program Files\Cakeline\uninstall.exe' /S >"$work/uninstall.log" 2>&1
check "the silent uninstall exits 0" test $? -eq 0
source "$here/../support/xvfb.sh"  # wait_until
check "the uninstall removes the program" wait_until 300 test ! -e "$program/cakeline.exe"
check "the uninstall removes the program's folder" wait_until 100 test ! -e "$program"
# The uninstaller removes the program's files first and its Start-menu entries and registry entry
# after them, each while it runs on.
no_installed_entry() { test -z "$(value DisplayName)"; }
check "the uninstall removes the Start-menu entries" wait_until 100 test ! -e "$menu"
check "the uninstall removes the installed-programs entry" wait_until 100 no_installed_entry
check "the uninstall keeps the scores" cmp -s "$scores" "$work/Scores.kept"
report_checks
