#!/usr/bin/env bash
# Runs a command under a private Xvfb display with the dummy audio driver, e.g.
#   bench/window.sh build/frame_pacing_bench 600
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../tests/support/xvfb.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb "$work" 1280x1024x24
SDL_AUDIODRIVER=dummy "$@"
