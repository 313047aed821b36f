#!/usr/bin/env bash
# The web edition's browser tests: builds the site with scripts/web-build, makes the browser and
# puppeteer-core ready, and runs web_tests.mjs against the desktop's CAKELINE and HELLO.
# Node is the first `node` on PATH (Debian's nodejs where nothing else is installed).
# Usage: run_web_tests.sh CAKELINE HELLO SOURCE_DIR MODULES_DIR GIF_COMPARE   (WEB_KEEP=1 keeps the work folder)
set -uo pipefail
cakeline="$(realpath "$1")"
hello="$(realpath "$2")"
source_dir="$(realpath "$3")"
modules="$4"
gif_compare="$(realpath "$5")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaril-web.XXXXXX")
cleanup() { [ -n "${WEB_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"; }
trap cleanup EXIT

# shellcheck source=setup.sh
source "$here/setup.sh" "$modules" || { echo "FAILED: the browser and puppeteer-core are not ready"; exit 1; }
if ! "$source_dir/scripts/web-build" >"$work/web-build.log" 2>&1; then
  echo "FAILED: scripts/web-build"
  tail -n 40 "$work/web-build.log"
  exit 1
fi
site="$source_dir/build-web/site"
[ -f "$site/index.html" ] || { echo "FAILED: no $site/index.html after scripts/web-build"; exit 1; }
node "$here/web_tests.mjs" "$site" "$cakeline" "$hello" "$source_dir" "$work" "$gif_compare"
