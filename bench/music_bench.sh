#!/bin/bash
# Times MusicAdd on a generated 60-second stereo MP3 against `mpg123 -s` on the same file and
# reports MusicAdd's peak added memory. Usage: bench/music_bench.sh [BUILD_DIR]
set -euo pipefail
build=${1:-/tmp/build-sound}
bench="$build/bench/music_bench"
[ -x "$bench" ] || { echo "build the music_bench target first ($bench)" >&2; exit 1; }
command -v mpg123 > /dev/null || { echo "mpg123 is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Assets/Sounds"
file="$work/Assets/Sounds/Bench.mp3"
"$bench" make "$file" 60

now() { date +%s.%N; }
start=$(now)
mpg123 -q -s "$file" > /dev/null
end=$(now)
cli_ms=$(echo "($end - $start) * 1000" | bc -l)

out=$("$bench" decode "$work/" Sounds/Bench.mp3)
echo "$out"
add_ms=$(echo "$out" | sed -n 's/^MusicAdd: \([0-9.]*\) ms$/\1/p')
decoded=$(echo "$out" | sed -n 's/^decoded: \([0-9]*\) bytes$/\1/p')
added_kb=$(echo "$out" | sed -n 's/.*added: \([0-9-]*\) kB$/\1/p')
size=$(stat -c %s "$file")

printf 'mpg123 -s: %.1f ms\n' "$cli_ms"
printf 'MusicAdd / mpg123 -s: %.2f (goal: at most 1.30)\n' "$(echo "$add_ms / $cli_ms" | bc -l)"
printf 'MusicAdd added %.1f MB at its peak; decoded %.1f MB + file %.1f MB = %.1f MB\n' \
  "$(echo "$added_kb / 1024" | bc -l)" "$(echo "$decoded / 1048576" | bc -l)" \
  "$(echo "$size / 1048576" | bc -l)" "$(echo "($decoded + $size) / 1048576" | bc -l)"
