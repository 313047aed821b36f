#!/usr/bin/env bash
# Makes the browser tests' tools ready: Debian's chromium and node (the "browser" group of
# scripts/packages.txt; npm from Debian unless the installed node brings its own), and
# puppeteer-core from the npm registry at the committed lockfile's versions, installed with
# `npm ci` into MODULES_DIR (kept there while the lockfile is the same).
# Sourced, not run:  source tests/web/setup.sh MODULES_DIR   (exports WEB_NODE_MODULES)
web_setup_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
web_setup() {
  local modules="$1" scripts="$web_setup_dir/../../scripts"
  "$scripts/ensure-packages.sh" browser || return 1
  # A node from elsewhere (as on some build machines) carries npm and conflicts with Debian's.
  command -v npm >/dev/null || "$scripts/ensure-packages.sh" npm || return 1
  mkdir -p "$modules"
  if ! cmp -s "$web_setup_dir/package-lock.json" "$modules/package-lock.json" ||
    [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    cp "$web_setup_dir/package.json" "$web_setup_dir/package-lock.json" "$modules/"
    (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error) || return 1
  fi
  export WEB_NODE_MODULES="$modules"
}
web_setup "$1"
