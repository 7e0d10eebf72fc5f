#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix, without a display and without
# Wine's Mono and Gecko prompts. The prefix is made once (by whichever run comes first).
# Usage: scripts/wine.sh PROGRAMM.exe [ARGUMENTE...]
#        scripts/wine.sh --sitzung an|aus
set -euo pipefail

zwischenspeicher="${XDG_CACHE_HOME:-$HOME/.cache}/krumfelden"
export WINEPREFIX="${KRUMFELDEN_WINEPREFIX:-$zwischenspeicher/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver="${wine%/*}/wineserver"
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

if [ ! -f "$WINEPREFIX/.krumfelden-fertig" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.krumfelden-fertig" ]; then
      "$wine" wineboot -i >/dev/null 2>&1
      "$wineserver" -w 2>/dev/null || true
      touch "$WINEPREFIX/.krumfelden-fertig"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

# "--sitzung an" starts a session that lasts until "--sitzung aus": a server that stays, booted
# by a program whose output goes nowhere. Otherwise the first program of a session would boot it,
# its services would keep that program's output open until the session ends, and ctest would
# count the whole run against that one test; and every program starting after a session ended
# would boot a new one, several seconds each.
if [ "${1:-}" = --sitzung ]; then
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  if [ "${2:-}" = an ]; then
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1
  fi
  exit 0
fi

exec "$wine" "$@"
