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
# On a new machine the automatic updates often hold apt's lock for a while: apt waits for it
# (up to lock_wait seconds) instead of failing at once, and this says so.
lock_wait=900
apt_locked() {
  lslocks -n -o PATH 2>/dev/null |
    grep -qE '^/var/(lib/dpkg/lock|lib/apt/lists/lock|cache/apt/archives/lock)'
}
if command -v lslocks >/dev/null && apt_locked; then
  echo "Another program holds apt's lock (automatic updates?); waiting up to $((lock_wait / 60)) minutes for it."
  for ((waited = 0; waited < lock_wait; waited++)); do
    apt_locked || break
    sleep 1
  done
fi
# Should the lock be taken again meanwhile, apt waits for it itself while installing.
apt_get=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$lock_wait")
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
