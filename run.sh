#!/usr/bin/env bash
# Installs what Pelmark needs, builds it (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release
echo "Pelmark keeps its settings in ${XDG_CONFIG_HOME:-$HOME/.config}/Pelmark/Pelmark.ini,"
echo "its program folder (templates, FTP settings) in ${PELMARK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/Pelmark}"
echo "and your websites in $HOME/_WEB_DESIGN (a demo website is made there on first start)."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Pelmark's headless front end (pelmark-cli) instead of the window."
  build-release/bin/pelmark-cli --version
  demo="$(build-release/bin/pelmark-cli demo-path 2>/dev/null || true)"
  if [ -n "$demo" ]; then
    exec build-release/bin/pelmark-cli open "$demo"
  fi
  exit 0
fi
exec build-release/bin/pelmark "$@"
