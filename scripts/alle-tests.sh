#!/usr/bin/env bash
# Builds and runs every test suite of the project: the format check and the native suite.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/pakete-installieren.sh linux

echo "== Formatprüfung"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== Linux"
cmake --preset linux -DKRUMFELDEN_WERROR=ON
cmake --build --preset linux
ctest --preset linux -j "$(nproc)"
