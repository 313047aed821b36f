#!/usr/bin/env bash
# Builds both Debian packages from this build with scripts/package and checks them the way a
# Debian user's tools would: dpkg-deb fields and contents, desktop-file-validate, man, lintian,
# and the game run from the unpacked package with a home of its own.
#
# Usage: check_packages.sh SOURCE_DIR BUILD_DIR VERSION
set -uo pipefail
source_dir=$1
build_dir=$2
version=$3
arch=$(dpkg --print-architecture)
out="$build_dir/packages"
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaril-packages.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/licences.sh"
for tool in dpkg-deb dpkg-shlibdeps lintian desktop-file-validate man identify; do
  command -v "$tool" >/dev/null || stop "$tool is not installed (scripts/packages.txt)" /dev/null
done

rm -rf "$out"
"$source_dir/scripts/package" --build-dir "$build_dir" --out "$out" --debian-only >"$work/package.log" 2>&1 ||
  stop "scripts/package" "$work/package.log"
game="$out/cakeline_${version}_${arch}.deb"
dev="$out/libtessaril-dev_${version}_${arch}.deb"
check "the game's package is named cakeline_VERSION_ARCH.deb" test -f "$game"
check "the runtime's package is named libtessaril-dev_VERSION_ARCH.deb" test -f "$dev"
[ -f "$game" ] && [ -f "$dev" ] || stop "both packages built" "$work/package.log"

# ---- Control fields ----
field() { dpkg-deb --field "$1" "$2"; }
has() { grep -qxF -- "$2" <<<"$1" || { echo "  '$2' is not in: $(tr '\n' ' ' <<<"$1")"; return 1; }; }
lacks_match() { ! grep -qE -- "$2" <<<"$1" || { echo "  '$2' matches in: $1"; return 1; }; }
depends_of() { field "$1" Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//'; }
for deb in "$game" "$dev"; do
  name=$(basename "$deb")
  check "$name: version" test "$(field "$deb" Version)" = "$version"
  check "$name: architecture" test "$(field "$deb" Architecture)" = "$arch"
  check "$name: description" test -n "$(field "$deb" Description)"
  check "$name: installed size" test "$(field "$deb" Installed-Size)" -gt 0
done
game_depends=$(depends_of "$game")
# The game needs the libraries it links (found from the binary) and the fonts it draws with,
# never a -dev package or a compiler.
for want in libc6 libsdl2-2.0-0 libfontconfig1 libmpg123-0 fonts-liberation \
  fonts-dejavu-core; do
  check "cakeline depends on $want" has "$game_depends" "$want"
done
check "cakeline depends on no -dev package or compiler" lacks_match "$game_depends" \
  '(-dev$|^g\+\+|^gcc|^cmake|^clang)'
dev_depends=$(depends_of "$dev")
for want in libsdl2-dev libfontconfig-dev \
  libfreetype-dev libx11-dev libpng-dev libmpg123-dev pkgconf; do
  check "libtessaril-dev depends on $want" has "$dev_depends" "$want"
done
# GIF recording quantises its colours with code of its own, not with libimagequant (GPL).
check "neither package depends on libimagequant" lacks_match "$game_depends $dev_depends" \
  'imagequant'

# ---- Contents ----
dpkg-deb --contents "$game" | awk '{print $6}' | sed 's|^\./|/|' >"$work/game.list"
dpkg-deb --contents "$dev" | awk '{print $6}' | sed 's|^\./|/|' >"$work/dev.list"
contains() { grep -qxF "$2" "$1" || { echo "  $2 is not in the package"; return 1; }; }
while read -r list path; do
  check "$list holds $path" contains "$work/$list.list" "$path"
done <<'PATHS'
game /usr/games/cakeline
game /usr/share/games/cakeline/Scores.dat
game /usr/share/games/cakeline/Images/
game /usr/share/games/cakeline/Sounds/
game /usr/share/applications/cakeline.desktop
game /usr/share/icons/hicolor/48x48/apps/cakeline.png
game /usr/share/icons/hicolor/128x128/apps/cakeline.png
game /usr/share/icons/hicolor/256x256/apps/cakeline.png
game /usr/share/man/man6/cakeline.6.gz
game /usr/share/doc/cakeline/copyright
game /usr/share/doc/cakeline/changelog.gz
dev /usr/include/tessaril.h
dev /usr/include/tessaril_host.h
dev /usr/share/tessaril/skins/skin_landscape.png
dev /usr/share/doc/libtessaril-dev/api.md
dev /usr/share/doc/libtessaril-dev/copyright
dev /usr/share/doc/libtessaril-dev/changelog.gz
dev /usr/share/doc/libtessaril-dev/examples/hello/CMakeLists.txt
dev /usr/share/doc/libtessaril-dev/examples/hello/hello.cpp
dev /usr/share/doc/libtessaril-dev/examples/hello/Assets/
PATHS
for pattern in 'lib.*/libtessaril\.a' 'lib.*/libtessaril_main\.a' 'lib.*/libtessaril_sdl\.a' \
  'lib.*/libtessaril_headless\.a' 'lib.*/libtessaril_no_window\.a' \
  'lib.*/cmake/Tessaril/TessarilConfig\.cmake' 'lib.*/cmake/Tessaril/TessarilSdlTargets\.cmake' \
  'lib.*/pkgconfig/tessaril\.pc' 'lib.*/pkgconfig/tessaril-main\.pc' \
  'lib.*/pkgconfig/tessaril-headless\.pc' 'lib.*/pkgconfig/tessaril-sdl\.pc'; do
  check "dev holds $pattern" grep -qE "^/usr/$pattern\$" "$work/dev.list"
done
check "nothing outside /usr" test -z "$(grep -v '^/$' "$work/game.list" "$work/dev.list" |
  cut -d: -f2 | grep -v '^/usr/')"
check "no documents packaged" test -z "$(grep -E 'Documents|MyScore' "$work/game.list")"

# ---- The desktop entry, the icons and the manual page, unpacked ----
dpkg-deb -x "$game" "$work/root"
check "cakeline loads no GPL library" loads_no_copyleft_library "$work/root/usr/games/cakeline"
check "desktop entry is valid" desktop-file-validate \
  "$work/root/usr/share/applications/cakeline.desktop"
check "desktop entry is a game" grep -qxE 'Categories=Game;.*' \
  "$work/root/usr/share/applications/cakeline.desktop"
for size in 48 128 256; do
  got=$(identify -format '%wx%h' "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/cakeline.png")
  check "icon ${size}x${size} has that size" test "$got" = "${size}x${size}"
done
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 \
  "$work/root/usr/share/man/man6/cakeline.6.gz" 2>"$work/man.err" | col -bx >"$work/man.txt"
check "man page renders" grep -q "cakeline - arcade game about a cake factory" "$work/man.txt"
check "man page renders without warnings" test ! -s "$work/man.err" || cat "$work/man.err"
check "man page names the data folder" grep -q "XDG_DATA_HOME" "$work/man.txt"

# ---- The packaged game runs from its installed layout and keeps its scores at home ----
env -i PATH="$PATH" HOME="$work/home" "$work/root/usr/games/cakeline" --headless --frames 5 \
  --screenshot "$work/shot.png" >"$work/run.txt" 2>&1
check "packaged game runs" test $? -eq 0
check "packaged game draws its screen" test -s "$work/shot.png"
check "packaged game copies the default scores home" cmp -s \
  "$work/root/usr/share/games/cakeline/Scores.dat" "$work/home/.local/share/cakeline/Scores.dat"

# ---- lintian: no errors, and only the warnings explained in packaging/lintian-explained.txt ----
lintian --no-tag-display-limit "$game" "$dev" >"$work/lintian.txt" 2>&1
explained=$(sed -n 's/^\([a-z0-9-]*\) |.*/\1/p' "$source_dir/packaging/lintian-explained.txt")
check "lintian finds no errors" test -z "$(grep '^E:' "$work/lintian.txt")"
unexplained=$(grep '^W:' "$work/lintian.txt" | awk '{print $3}' | sort -u |
  grep -vxF "$explained" || true)
check "lintian warnings are all explained${unexplained:+ (not: $unexplained)}" test -z "$unexplained"
grep -E '^(E|W):' "$work/lintian.txt"

report_checks
