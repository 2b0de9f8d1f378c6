#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz and runs each
# for a bounded time, starting from its seed corpus in fuzz/corpus/NAME.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [NAME...]   (default 30 s, every target)
# A crash, a sanitizer report or a leak fails the script; the input that caused
# it is left in build-fuzz/findings/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
shift || true

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELMARK_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
nice cmake --build "$build" --target fuzz

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for exe in "$build"/bin/fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi

status=0
for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"      # grows from run to run, kept out of the tree
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "== fuzz_$name for ${seconds}s"
  if ! "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "${seeds[@]}" \
      >"$build/fuzz_$name.log" 2>&1; then
    echo "fuzz_$name FAILED; see $build/fuzz_$name.log and $findings/" >&2
    tail -n 40 "$build/fuzz_$name.log" >&2
    status=1
  else
    grep -E '^(stat::number_of_executed_units|Done )' "$build/fuzz_$name.log" || true
  fi
done
exit $status
