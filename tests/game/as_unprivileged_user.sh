#!/usr/bin/env bash
# Runs a test program as the unprivileged user "nobody", for tests of permissions that do not
# bind root. As another user than root it simply runs the program as it is.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chown nobody:nogroup "$scratch"
TMPDIR="$scratch" setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
