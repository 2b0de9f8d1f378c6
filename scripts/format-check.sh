#!/bin/sh
# Lists the C++ files of the tree that clang-format (with the committed
# .clang-format) would change, one a line, and exits 1 when there is one.
# Writes nothing: format a listed file with `clang-format -i FILE`.
#   scripts/format-check.sh [FILE...]   (default: every tracked .cpp and .h)
set -eu
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null 2>&1; then
    echo "format-check: $format not found (apt-get install clang-format)" >&2
    exit 2
fi
if [ "$#" -eq 0 ]; then
    set -- $(git ls-files '*.cpp' '*.h')
fi
unformatted=0
for file in "$@"; do
    if ! "$format" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "$file"
        unformatted=$((unformatted + 1))
    fi
done
if [ "$unformatted" -gt 0 ]; then
    echo "format-check: $unformatted file(s) not formatted" >&2
    exit 1
fi
