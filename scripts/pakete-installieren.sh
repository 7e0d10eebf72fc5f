#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those that are missing.
# Usage: scripts/pakete-installieren.sh GRUPPE...   (linux, windows, browser, bilder, fuzz)
set -euo pipefail

declare -A gruppe
gruppe[linux]="build-essential cmake ninja-build pkg-config git ca-certificates
  libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev libzip-dev libre2-dev libfmt-dev
  libssl-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  lua5.1 zip unzip python3 curl jq hyperfine clang-format xdg-utils"
# The page in a real browser: Debian's chromium, driven from Node by playwright-core (npm).
gruppe[browser]="chromium nodejs npm"
# Only for scripts/bilder-bauen.sh: SVG to PNG to WebP.
gruppe[bilder]="librsvg2-bin webp"
# libstdc++ 12 hides <expected> from a clang below 19: only 19 announces concepts at the C++20
# level it asks for (__cpp_concepts >= 202002L); 14, 15 and 16 do not.
gruppe[fuzz]="clang-19 libclang-rt-19-dev"
# The Windows build: mingw, the tools to build its libraries from Debian's sources, and Wine.
gruppe[windows]="cmake ninja-build ca-certificates g++-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine64 dpkg-dev perl python3 python3-six
  unicode-data"

# Packages that count as present when their command is there: a Node.js from another source
# brings its own npm, and Debian's npm package would conflict with it.
declare -A befehl=([npm]=npm)

fehlend=()
for name in "$@"; do
  [ -n "${gruppe[$name]+x}" ] || { echo "unbekannte Gruppe: $name" >&2; exit 2; }
  for paket in ${gruppe[$name]}; do
    if [ -n "${befehl[$paket]+x}" ] && command -v "${befehl[$paket]}" >/dev/null; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q 'install ok installed'; then
      fehlend+=("$paket")
    fi
  done
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

als_root=()
[ "$(id -u)" -eq 0 ] || als_root=(sudo)
echo "Installiere: ${fehlend[*]}"
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
