#!/usr/bin/env bash
# Installs the Debian 12 packages Pelmark needs, only those that are missing.
# Usage: scripts/deps.sh [--test]   (--test adds what the test suite needs)
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools
          libcurl4-openssl-dev php-cli xdg-utils
          fonts-liberation fonts-dejavu-extra
          qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
          qt6-image-formats-plugins)
if [ "${1:-}" = "--test" ]; then
  packages+=(python3 python3-pyftpdlib xvfb xauth chromium
             desktop-file-utils appstream
             poppler-utils)
  packages+=(clang libclang-rt-14-dev) # fuzz targets (scripts/fuzz.sh)
  # Lighthouse and axe-core (tests/tst_lighthouse.cpp, tests/tst_axe.cpp) come from
  # the npm registry at test time, into the build folder;
  # a Node.js installed otherwise brings its own npm.
  command -v npm >/dev/null || packages+=(nodejs npm)
  packages+=(fonts-dejavu-core fonts-noto-core fonts-cantarell) # captions checked in each desktop font
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
