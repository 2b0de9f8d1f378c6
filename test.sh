#!/usr/bin/env bash
# Installs what Pelmark and its tests need, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test
cd build-test
QT_QPA_PLATFORM=offscreen ./bin/pelmark --version
ctest --output-on-failure --timeout 600 "$@"
cd ..
# Each fuzz target for about 30 s from its seed corpus (a separate clang build).
scripts/fuzz.sh 30
