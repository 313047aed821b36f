#!/usr/bin/env bash
# The windowed game's share of one core over 20 s under Xvfb, from the kernel's CPU-time count
# for the process (user + system). With a journal, the round it holds is replayed meanwhile.
# Usage: bench/window_cpu.sh BUILD_DIR [JOURNAL]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-build}" && pwd)
journal=${2:-}
seconds=20
settle=2
exec "$here/window.sh" bash -c '
  build=$1; journal=$2; seconds=$3; settle=$4
  folder=$(mktemp -d); trap "rm -rf $folder" EXIT
  ln -s "$build/Assets" "$folder/Assets"
  args=()
  [ -n "$journal" ] && args=(--replay "$journal")
  "$build/cakeline" "${args[@]}" >/dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  ticks() { awk "{print \$14 + \$15}" "/proc/$pid/stat"; }
  hz=$(getconf CLK_TCK)
  before=$(ticks); start=$(date +%s.%N)
  sleep "$seconds"
  after=$(ticks); end=$(date +%s.%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "cpu: $(echo "($after - $before) / $hz / ($end - $start) * 100" | bc -l | xargs printf "%.2f")% of one core over $(echo "$end - $start" | bc -l | xargs printf "%.1f") s"
' _ "$build" "$journal" "$seconds" "$settle"
