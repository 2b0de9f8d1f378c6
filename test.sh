#!/usr/bin/env bash
# Installs what Pelmark and its tests need, builds everything and runs every test.
# Usage: ./test.sh [--sanitize] [ctest arguments...]
#   --sanitize  builds into build-asan with AddressSanitizer and
#               UndefinedBehaviorSanitizer (-DPELMARK_SANITIZE=ON) and runs the
#               tests there; any other arguments go to ctest (e.g. -R frmmain).
set -euo pipefail
cd "$(dirname "$0")"
build=build-test
options=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build=build-asan
  options=(-DPELMARK_SANITIZE=ON)
  # Qt and the font libraries keep caches until the process ends, which the
  # leak checker would report in every test; memory errors still fail a test.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
scripts/deps.sh --test
# The tree is formatted with the committed .clang-format (clang-format -i FILE).
scripts/format-check.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${options[@]}" >/dev/null
cmake --build "$build"
QT_QPA_PLATFORM=offscreen "$build"/bin/pelmark --version
# Each fuzz target for about 15 s from its seed corpus (a separate clang build,
# sanitizers included, so the --sanitize run leaves it out).
if [ "$build" = build-test ]; then
  scripts/fuzz.sh 15
fi
# The kill test's full count of killed saves (its ctest default is shorter).
export PELMARK_KILL_RUNS="${PELMARK_KILL_RUNS:-1000}"
cd "$build"
ctest --output-on-failure --timeout 600 "$@"
