#!/usr/bin/env bash
# Builds and runs every test suite of the project: the format check, the native suite, the
# page in a real browser, and the Windows build with the same suite under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/pakete-installieren.sh linux browser windows

echo "== Formatprüfung"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== Linux"
cmake --preset linux -DKRUMFELDEN_WERROR=ON
cmake --build --preset linux
ctest --preset linux -j "$(nproc)"

echo "== Browser"
# No browser download: the tests drive Debian's chromium.
(cd oberflaeche/seite && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --silent)
KRUMFELDEN_BAU="$PWD/build/linux" node --test oberflaeche/seite/seite_test.mjs

echo "== Windows (unter Wine)"
# Builds the Windows libraries on the first run only; prints their cached folder last.
deps=$(scripts/windows-abhaengigkeiten.sh | tail -n 1)
cmake --preset windows -DKRUMFELDEN_WERROR=ON -DKRUMFELDEN_WINDOWS_DEPS="$deps"
cmake --build --preset windows
ctest --preset windows -j "$(nproc)"
