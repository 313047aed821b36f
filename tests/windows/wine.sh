#!/usr/bin/env bash
# Runs a Windows program under Wine with the settings the tests need, making the Wine prefix
# first if it is missing:  wine.sh PROGRAM.exe [ARGUMENTS...]
# The prefix is $WINEPREFIX, or one kept per user in /tmp; ./test makes a fresh one per run and
# keeps a Wine server running for it (wine_session below), so each program starts in a blink.
# Sourced (with no arguments) it only defines the functions.
set -uo pipefail

wine_binary() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else command -v wine64 || command -v wine; fi
}
wine_server() {
  if [ -x /usr/lib/wine/wineserver64 ]; then echo /usr/lib/wine/wineserver64; else command -v wineserver; fi
}

# Without these a crash opens a dialog and the run hangs, a window's end stalls for 2 s without a
# window manager, and a missing sound card fills standard error with ALSA's complaints.
wine_prepare_prefix() {
  local wine
  wine=$(wine_binary)
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >/dev/null 2>&1
  "$(wine_server)" -w
  touch "$WINEPREFIX/.tessaril-ready"
}

wine_environment() {
  export WINEPREFIX="${WINEPREFIX:-/tmp/tessaril-wine-$(id -u)}"
  export WINEDEBUG="${WINEDEBUG:--all,err+module}"
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEARCH=win64
}

# Makes the prefix once (several tests may ask at the same time: one makes it, the others wait).
wine_ensure_prefix() {
  wine_environment
  [ -f "$WINEPREFIX/.tessaril-ready" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/.tessaril-ready" ] || wine_prepare_prefix
  ) 9>"$WINEPREFIX.lock"
}

# A server that stays for the whole batch of runs: start it before, end it after.
wine_session_start() {
  wine_ensure_prefix
  "$(wine_server)" -p
  # The first program of a session starts Wine's own services, which stay and keep the standard
  # streams they were given: a program of our own with no streams starts them, so that no test's
  # output pipe is held open after the test ends.
  "$(wine_binary)" cmd /c exit </dev/null >/dev/null 2>&1
}
wine_session_end() {
  "$(wine_server)" -k 2>/dev/null || true
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  [ $# -ge 1 ] || { echo "usage: wine.sh PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }
  wine_ensure_prefix
  # Wine's services, when this program starts them, keep the streams it was given: output goes
  # through files here, so that a pipe a test runner reads is never held open after the end.
  out=$(mktemp /tmp/tessaril-wine-out.XXXXXX)
  "$(wine_binary)" "$@" >"$out.stdout" 2>"$out.stderr"
  status=$?
  cat "$out.stdout"
  cat "$out.stderr" >&2
  rm -f "$out" "$out.stdout" "$out.stderr"
  exit "$status"
fi
