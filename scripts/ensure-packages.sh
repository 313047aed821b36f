#!/usr/bin/env bash
# Installs the Debian packages of the named groups (see packages.txt) that are missing.
# Quiet and quick when everything is already there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
groups=("$@")
wanted=()
while read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  group="${line%%:*}"
  for g in "${groups[@]}"; do
    if [ "$g" = "$group" ]; then
      read -r -a pkgs <<<"${line#*:}"
      wanted+=("${pkgs[@]}")
    fi
  done
done <"$here/packages.txt"

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
