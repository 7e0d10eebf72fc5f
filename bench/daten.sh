#!/usr/bin/env bash
# Speed and memory of the saved-data readers and of the notes builder, as ratios against a
# reference tool on the same input in the same run:
#   each reader over a 100 MiB DIDODa.lua with 200,000 entries  vs  grep -c DIDODA1:
#     targets: at most 3 times grep's wall time, peak memory at most 1.5 times the file
#   NotizenBauen over 64 MiB of notes JSON  vs  jq -c .     target: faster than jq
# and, for files no game writes (binary, unbalanced, endless strings, millions of tiny entries),
# time and peak memory of all six readers together: no crash, no hang, memory about twice the
# file at most.
# Usage: bench/daten.sh [LAEUFE]   (runs per command, default 5; the best run counts)
set -euo pipefail
cd "$(dirname "$0")/.."
laeufe="${1:-5}"

scripts/pakete-installieren.sh linux
cmake --preset linux >/dev/null
cmake --build --preset linux --target krumfelden-daten >/dev/null
werkzeug=build/linux/werkzeuge/krumfelden-daten

ablage=build/bench/daten
lua="$ablage/_retail_/WTF/Account/KONTO/SavedVariables/DIDODa.lua"
if [ ! -f "$lua" ] || [ ! -f "$ablage/notizen.json" ] || [ ! -d "$ablage/schlecht" ]; then
  echo "Erzeuge die Eingaben in $ablage ..."
  python3 bench/daten_erzeugen.py "$ablage" 100 200000 64
fi
cat "$lua" "$ablage/notizen.json" >/dev/null  # both in the page cache, for all alike

json="$(mktemp)"
trap 'rm -f "$json" "$ablage/notizen.lua"' EXIT
befehle=("grep -c DIDODA1: $lua")
for leser in sequenzen messwerte talente zauberbuecher; do
  befehle+=("$werkzeug lesen $ablage/_retail_ $leser")
done
befehle+=("jq -c . $ablage/notizen.json" "$werkzeug notizen-bauen $ablage/notizen.json $ablage/notizen.lua")
hyperfine --style none --warmup 1 --runs "$laeufe" --output null --export-json "$json" "${befehle[@]}" \
  >/dev/null

python3 - "$json" "$lua" "$ablage/notizen.json" <<'PY'
import json, os, resource, shlex, subprocess, sys

laeufe = json.load(open(sys.argv[1]))["results"]
groesse = {"lua": os.path.getsize(sys.argv[2]), "json": os.path.getsize(sys.argv[3])}

def spitze(befehl):
    """Peak resident memory of one run, in bytes."""
    vorher = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    subprocess.run(shlex.split(befehl), stdout=subprocess.DEVNULL, check=True)
    return resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024

zeit = {l["command"]: min(l["times"]) for l in laeufe}
grep = next(z for b, z in zeit.items() if b.startswith("grep"))
jq = next(z for b, z in zeit.items() if b.startswith("jq"))
print(f"DIDODa.lua: {groesse['lua'] / 2**20:.1f} MiB; grep -c DIDODA1: {grep:.3f} s")
print(f"{'Leser':<15}{'Zeit':>9}{'× grep':>9}{'Spitze':>11}{'× Datei':>9}")
for befehl, z in zeit.items():
    if " lesen " in befehl:
        leser = befehl.split()[-1]
        # ru_maxrss of children only ever grows, so each measurement runs in its own process
        s = int(subprocess.check_output([sys.executable, "-c",
            "import resource,subprocess,sys; subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL);"
            "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024)",
            *shlex.split(befehl)]))
        print(f"{leser:<15}{z:>8.3f}s{z / grep:>9.2f}{s / 2**20:>9.1f}MiB{s / groesse['lua']:>9.2f}")
notizen = next(z for b, z in zeit.items() if "notizen-bauen" in b)
print(f"notizen.json: {groesse['json'] / 2**20:.1f} MiB; jq -c . {jq:.3f} s")
print(f"NotizenBauen   {notizen:>8.3f}s{notizen / jq:>9.2f} × jq")
PY

echo "Schlechte Eingaben, alle sechs Leser nacheinander (Grenze 300 s):"
for ordner in "$ablage"/schlecht/*/; do
  datei="$ordner/_retail_/WTF/Account/A/SavedVariables/DIDODa.lua"
  python3 - "$ordner" "$(stat -c %s "$datei")" "$werkzeug" <<'PY'
import os, resource, subprocess, sys, time
ordner, groesse, werkzeug = sys.argv[1], int(sys.argv[2]), sys.argv[3]
beginn = time.monotonic()
try:
    lauf = subprocess.run([werkzeug, "lesen", os.path.join(ordner, "_retail_")],
                          capture_output=True, text=True, timeout=300)
    ergebnis = "Code %d" % lauf.returncode + ", " + " ".join(lauf.stdout.split())
except subprocess.TimeoutExpired:
    ergebnis = "ABGEBROCHEN nach 300 s"
dauer = time.monotonic() - beginn
spitze = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
name = os.path.basename(os.path.normpath(ordner))
print(f"  {name:<20}{groesse / 2**20:>7.1f} MiB {dauer:>7.2f} s  Spitze "
      f"{spitze / 2**20:>7.1f} MiB = {spitze / groesse:.2f} × Datei  ({ergebnis})")
PY
done
