#!/usr/bin/env bash
# Starts the demo: the demo guild site, a demo game folder in a temporary home, and the program
# pointed at both. Ctrl+C ends all of it and removes the temporary folder.
# Demo key for "Verbinden": KRUM-DEMO-2026. A new version of a sample addon:
#   curl -X POST 'http://127.0.0.1:PORT/demo/neue-fassung?ordner=DIDODa'
set -euo pipefail
cd "$(dirname "$0")/.."
bau=build/linux

heim=$(mktemp -d)
pids=()
aufraeumen() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$heim"
}
trap aufraeumen EXIT
trap 'exit 0' INT TERM

# A Wine prefix with the game where discovery looks for it ("übliche Ablage").
mkdir -p "$heim/.wine/dosdevices" "$heim/.wine/drive_c/World of Warcraft/_retail_/Interface/AddOns"
ln -s ../drive_c "$heim/.wine/dosdevices/c:"

fifo="$heim/adresse"
mkfifo "$fifo"
"$bau/werkzeuge/probeseite/probeseite" > "$fifo" &
pids+=($!)
read -r seite < "$fifo"
echo "Probeseite: $seite  (Schlüssel: KRUM-DEMO-2026)"
echo "Spielordner: $heim/.wine/drive_c/World of Warcraft/_retail_"

HOME="$heim" XDG_CONFIG_HOME="$heim/konfig" WINEPREFIX= "$bau/krumfelden-addons" -seite "$seite" &
pids+=($!)
wait "${pids[1]}"
