#!/usr/bin/env bash
# A 64 MiB package download from a loopback server: Client::Paket against curl, same server,
# same run. Prints both wall times, their ratio (target: at most 1.2) and the peak memory of
# our download (target: at most 80 MiB, the 64 MiB package plus 16 MiB).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset linux >/dev/null
cmake --build --preset linux --target krumfelden-bench-paket >/dev/null
programm=build/linux/bench/krumfelden-bench-paket
bytes=$((64 * 1024 * 1024))
laeufe=${LAEUFE:-10}

arbeit=$(mktemp -d)
trap 'exec 3>&-; wait 2>/dev/null; rm -rf "$arbeit"' EXIT
mkfifo "$arbeit/ein"
"$programm" seite "$bytes" <"$arbeit/ein" >"$arbeit/adresse" &
seite=$!
exec 3>"$arbeit/ein"
until [ -s "$arbeit/adresse" ]; do
  kill -0 "$seite" 2>/dev/null || { echo "der Testserver startete nicht" >&2; exit 1; }
  sleep 0.05
done
adresse=$(head -1 "$arbeit/adresse")

hyperfine --style none --warmup 2 --runs "$laeufe" --export-json "$arbeit/zeiten.json" \
  -n curl "curl -s -o /dev/null $adresse" \
  -n Client::Paket "$programm laden $adresse" >/dev/null

read -r curl_s unser_s < <(jq -r '[.results[].median] | @tsv' "$arbeit/zeiten.json")
read -r erhalten spitze_kib < <("$programm" laden "$adresse")
curl_spitze_kib=$(/usr/bin/time -f %M curl -s -o /dev/null "$adresse" 2>&1)

[ "$erhalten" -eq "$bytes" ] || { echo "nur $erhalten von $bytes Bytes erhalten" >&2; exit 1; }
awk -v c="$curl_s" -v u="$unser_s" -v s="$spitze_kib" -v cs="$curl_spitze_kib" 'BEGIN {
  printf "64 MiB über 127.0.0.1, Median der Läufe:\n"
  printf "  curl -s -o /dev/null  %7.1f ms\n", c * 1000
  printf "  Client::Paket         %7.1f ms\n", u * 1000
  printf "  Verhältnis            %7.2f   (Ziel: höchstens 1.20)\n", u / c
  printf "Spitzenspeicher Client::Paket: %.1f MiB (Ziel: höchstens 80 MiB); curl: %.1f MiB\n",
         s / 1024, cs / 1024
}'
