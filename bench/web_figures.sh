#!/usr/bin/env bash
# The web edition's figures, printed as a Markdown section of bench/REPORT.md: the site's size
# compressed, and (in headless chromium, by web_figures.mjs) cold start to the first frame, the
# busiest frame against the desktop's and the frame rate of a visible page.
# Usage: bench/web_figures.sh [BUILD_DIR]   (builds the site with scripts/web-build when missing;
# SITE=DIR measures another built site)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root="$here/.."
build=$(cd "${1:-$root/build}" && pwd)
site="${SITE:-$root/build-web/site}"
[ -f "$site/index.html" ] || "$root/scripts/web-build" >/dev/null
# shellcheck source=../tests/web/setup.sh
source "$root/tests/web/setup.sh" "$build/tests/web/node" >/dev/null
cmake --build "$build" --target frame_step_bench >/dev/null
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
ln -s "$build/Assets" "$folder/Assets"

# The bytes of FILES... each compressed on its own with gzip -9, as a server would send them.
gzipped() { local n=0 f; for f in "$@"; do n=$((n + $(gzip -9 -c "$f" | wc -c))); done; echo "$n"; }
kb() { echo "$(( ($1 + 512) / 1024 )) KB"; }
mapfile -t game_files < <(find "$site" -type f -not -path "$site/hello/*" | sort)
mapfile -t hello_files < <(find "$site/hello" -type f | sort)
game_raw=$(cat "${game_files[@]}" | wc -c)

echo "## The web edition in headless chromium"
echo
echo "\`bench/web_figures.sh\`: chromium $(chromium --version 2>/dev/null | awk '{print $2}') headless"
echo "(flags as in tests/web/lib/browser.mjs), the site served by \`python3 -m http.server\` on"
echo "127.0.0.1. Headless chromium has no display: its animation frames come from a fixed 60 Hz"
echo "timer, which drives the page's 33 ms frame clock."
echo
echo "- the game's site (everything but hello/): ${#game_files[@]} files, $(kb "$game_raw"), $(kb "$(gzipped "${game_files[@]}")") gzipped file by file (target at most 4 MB)"
for f in "${game_files[@]}"; do
  echo "  - ${f#"$site"/}: $(kb "$(wc -c <"$f")"), $(kb "$(gzipped "$f")") gzipped"
done
echo "- the hello example's site: ${#hello_files[@]} files, $(kb "$(gzipped "${hello_files[@]}")") gzipped"
node "$here/web_figures.mjs" "$site" "$build/bench/frame_step_bench" "$folder/" \
  "$here/busy_round.journal" 205 \
  "$root/tests/journeys/level_to_next_and_quit.journal"
