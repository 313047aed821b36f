#!/usr/bin/env bash
# Runs a command under a private Xvfb display with the dummy audio driver, e.g.
#   bench/window.sh build/frame_pacing_bench 600
set -euo pipefail
display=""
for n in $(seq 230 250); do
  if [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "window.sh: no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY="$display" SDL_AUDIODRIVER=dummy "$@"
