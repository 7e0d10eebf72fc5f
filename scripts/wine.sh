#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix, without a display and without
# Wine's Mono and Gecko prompts. The prefix is made once (by whichever run comes first).
# Usage: scripts/wine.sh PROGRAMM.exe [ARGUMENTE...]
set -euo pipefail

zwischenspeicher="${XDG_CACHE_HOME:-$HOME/.cache}/krumfelden"
export WINEPREFIX="${KRUMFELDEN_WINEPREFIX:-$zwischenspeicher/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

if [ ! -f "$WINEPREFIX/.krumfelden-fertig" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.krumfelden-fertig" ]; then
      "$wine" wineboot -i >/dev/null 2>&1
      "${wine%/*}/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
      touch "$WINEPREFIX/.krumfelden-fertig"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$@"
