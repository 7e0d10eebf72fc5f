#!/usr/bin/env bash
# Builds the libraries of the Windows build from Debian's own source packages with the mingw
# toolchain: curl (Schannel), libzip (zlib, Windows crypto), RE2 and GoogleTest as static
# libraries; cpp-httplib, nlohmann/json and fmt as headers. The result goes into a cache outside
# the work tree, one folder per set of versions, so only a fresh machine (or a new Debian
# version of one of them) builds; later runs reuse it. Prints the folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
wurzel=$PWD

# Bump when the way of building changes, so old caches are not taken for new ones.
rezept=1
quellen=(curl libzip re2 googletest cpp-httplib nlohmann-json3 fmtlib)

scripts/pakete-installieren.sh windows >&2

als_root=()
[ "$(id -u)" -eq 0 ] || als_root=(sudo)

# apt-get source needs deb-src entries for the suites that are already configured.
if ! apt-cache showsrc curl 2>/dev/null | grep -q '^Version:'; then
  liste=/etc/apt/sources.list.d/debian.sources
  if [ -f "$liste" ] && ! grep -q '^Types:.*deb-src' "$liste"; then
    echo "Ergänze deb-src in $liste" >&2
    "${als_root[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$liste"
  elif [ ! -f "$liste" ] && [ -f /etc/apt/sources.list ]; then
    # The older one-line form: the same suites once more as deb-src.
    echo "Ergänze deb-src für /etc/apt/sources.list" >&2
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
      "${als_root[@]}" tee /etc/apt/sources.list.d/krumfelden-quellen.list >/dev/null
  fi
  "${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
fi

# The versions apt-get source would fetch, read from the names of their .dsc files.
dsc=$(apt-get source --print-uris "${quellen[@]}" 2>/dev/null)
versionen=""
for quelle in "${quellen[@]}"; do
  v=$(printf '%s\n' "$dsc" | sed -n "s/^'[^']*' ${quelle}_\(.*\)\.dsc .*/\1/p" | tail -n 1)
  [ -n "$v" ] || { echo "keine Quelle für $quelle gefunden" >&2; exit 1; }
  versionen+="$quelle=$v"$'\n'
done
versionen+="mingw=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)"$'\n'
versionen+="rezept=$rezept"$'\n'
schluessel=$(printf '%s' "$versionen" | sha256sum | cut -c1-16)

zwischenspeicher="${XDG_CACHE_HOME:-$HOME/.cache}/krumfelden"
ziel="$zwischenspeicher/windows-$schluessel"
mkdir -p "$zwischenspeicher"

fertig() {
  ln -sfn "windows-$schluessel" "$zwischenspeicher/windows-aktuell"
  echo "$ziel"
  exit 0
}
[ -f "$ziel/versionen.txt" ] && fertig

exec 9>"$zwischenspeicher/windows.lock"
flock 9
[ -f "$ziel/versionen.txt" ] && fertig

echo "== Baue die Windows-Abhängigkeiten nach $ziel" >&2
printf '%s' "$versionen" >&2
bau="$zwischenspeicher/bau-$schluessel"
rm -rf "$bau" "$ziel.neu"
mkdir -p "$bau" "$ziel.neu/include" "$ziel.neu/lib"
prefix="$ziel.neu"
jobs=$(nproc)

holen() {
  (cd "$bau" && apt-get source -qq "$1=$(printf '%s' "$versionen" | sed -n "s/^$1=//p")" \
    >/dev/null 2>&1) || { echo "apt-get source $1 schlug fehl" >&2; exit 1; }
  local ordner
  ordner=$(find "$bau" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1)
  [ -n "$ordner" ] || { echo "keine entpackte Quelle für $1" >&2; exit 1; }
  echo "$ordner"
}

cmake_bauen() {
  local quelle=$1 name=$2
  shift 2
  cmake -S "$quelle" -B "$bau/b-$name" -G Ninja -Wno-dev --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE="$wurzel/cmake/mingw.cmake" -DKRUMFELDEN_WINDOWS_DEPS="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" >/dev/null
  cmake --build "$bau/b-$name" -j "$jobs" >/dev/null
  cmake --install "$bau/b-$name" >/dev/null
}

zlib=/usr/x86_64-w64-mingw32/lib/libz.a

echo "-- curl" >&2
curl=$(holen curl)
cmake_bauen "$curl" curl -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DHTTP_ONLY=ON \
  -DBUILD_CURL_EXE=OFF -DCURL_ZLIB=OFF -DUSE_NGHTTP2=OFF -DCURL_USE_LIBSSH2=OFF \
  -DUSE_LIBIDN2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DENABLE_UNICODE=ON -DENABLE_MANUAL=OFF \
  -DCURL_DISABLE_LDAP=ON

echo "-- libzip" >&2
libzip=$(holen libzip)
cmake_bauen "$libzip" libzip -DZLIB_LIBRARY="$zlib" \
  -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
  -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
  -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF

echo "-- re2" >&2
re2=$(holen re2)
# Debian's source leaves out the generated tables; its patch points the generator at
# unicode-data, and the tables are made as Debian's own build makes them.
(
  cd "$re2"
  perl re2/make_perl_groups.pl >re2/perl_groups.cc
  python3 re2/make_unicode_groups.py >re2/unicode_groups.cc
  python3 re2/make_unicode_casefold.py >re2/unicode_casefold.cc
)
cmake_bauen "$re2" re2 -DRE2_BUILD_TESTING=OFF

echo "-- googletest" >&2
googletest=$(holen googletest)
cmake_bauen "$googletest" googletest -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON \
  -Dgtest_force_shared_crt=OFF

echo "-- Header: cpp-httplib, nlohmann/json, fmt" >&2
httplib=$(holen cpp-httplib)
cp "$httplib/httplib.h" "$prefix/include/"
json=$(holen nlohmann-json3)
cp -r "$json/single_include/nlohmann" "$prefix/include/"
fmt=$(holen fmtlib)
cp -r "$fmt/include/fmt" "$prefix/include/"

printf '%s' "$versionen" >"$prefix/versionen.txt"
rm -rf "$ziel"
mv "$prefix" "$ziel"
rm -rf "$bau"
fertig
