#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for SEKUNDEN seconds each.
# Usage: scripts/fuzz.sh SEKUNDEN
# A target is named after its source file (wow/lesen_fuzz.cpp gives lesen_fuzz); its seed corpus
# lies beside it (wow/lesen_fuzz_korpus/), what the run finds goes to build/fuzz/korpus/<name>.
# Afterwards every Lua text that lua_fuzz makes from the whole corpus must load in lua5.1.
set -euo pipefail
cd "$(dirname "$0")/.."

sekunden="${1:?Aufruf: scripts/fuzz.sh SEKUNDEN}"
scripts/pakete-installieren.sh linux fuzz

mapfile -t quellen < <(git ls-files '*_fuzz.cpp')
[ ${#quellen[@]} -gt 0 ] || { echo "keine Fuzz-Ziele gefunden" >&2; exit 1; }
ziele=()
for quelle in "${quellen[@]}"; do ziele+=("$(basename "$quelle" .cpp)"); done

# Stack traces with names: any llvm-symbolizer will do.
for kandidat in /usr/lib/llvm-19/bin/llvm-symbolizer /usr/lib/llvm-*/bin/llvm-symbolizer; do
  if [ -x "$kandidat" ]; then export ASAN_SYMBOLIZER_PATH="$kandidat"; break; fi
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target "${ziele[@]}"

for quelle in "${quellen[@]}"; do
  name="$(basename "$quelle" .cpp)"
  programm="$(find build/fuzz -type f -name "$name" -perm -u+x | head -n 1)"
  korpus="build/fuzz/korpus/$name"
  mkdir -p "$korpus"
  echo "== $name: $sekunden s"
  "$programm" -max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/$name-" "$korpus" "${quelle%.cpp}_korpus"
done

echo "== lua5.1 lädt, was lua_fuzz aus dem Korpus schreibt"
ausgabe="$(mktemp -d)"
trap 'rm -rf "$ausgabe"' EXIT
programm="$(find build/fuzz -type f -name lua_fuzz -perm -u+x | head -n 1)"
KRUMFELDEN_LUA_AUSGABE="$ausgabe" "$programm" -runs=0 build/fuzz/korpus/lua_fuzz \
  wow/lua_fuzz_korpus 2>/dev/null
cat >"$ausgabe/pruefen.lua" <<'LUA'
local fehler = 0
for i = 1, #arg do
  local chunk, grund = loadfile(arg[i])
  if chunk then
    local ok, laufzeit = pcall(chunk)
    if not ok then grund = laufzeit end
  end
  if grund then
    fehler = fehler + 1
    io.stderr:write(grund, '\n')
  end
end
print(#arg .. ' Dateien geladen, ' .. fehler .. ' Fehler')
if fehler > 0 then os.exit(1) end
LUA
find "$ausgabe" -name '[0-9]*.lua' -print0 | xargs -0 -r lua5.1 "$ausgabe/pruefen.lua"
