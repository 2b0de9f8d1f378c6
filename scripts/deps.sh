#!/usr/bin/env bash
# Installs the Debian 12 packages Pelmark needs, only those that are missing.
# Usage: scripts/deps.sh [--test]   (--test adds what the test suite needs)
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools
          libcurl4-openssl-dev libssl-dev php-cli xdg-utils
          fonts-liberation fonts-dejavu-extra
          qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
          qt6-image-formats-plugins libjpeg62-turbo-dev libwebp-dev
          pkg-config)
if [ "${1:-}" = "--test" ]; then
  packages+=(python3 python3-pyftpdlib xvfb xauth chromium
             desktop-file-utils appstream
             poppler-utils)
  packages+=(clang libclang-rt-14-dev) # fuzz targets (scripts/fuzz.sh)
  packages+=(clang-format) # scripts/format-check.sh
  # Lighthouse and axe-core (tests/tst_lighthouse.cpp, tests/tst_axe.cpp) come from
  # the npm registry at test time, into the build folder;
  # a Node.js installed otherwise brings its own npm.
  command -v npm >/dev/null || packages+=(nodejs npm)
  packages+=(fonts-dejavu-core fonts-noto-core fonts-cantarell) # captions checked in each desktop font
  packages+=(lintian) # the package is checked as Debian checks it (tests/tst_install.cpp)
  # vsftpd and pure-ftpd are unpacked, not installed (below); these are what
  # they load, plus openssl for the test certificates and password hashes.
  packages+=(openssl curl python3-openssl libwrap0 libcap2 libcrypt1 libpam0g libsodium23 libssl3)
  # The SFTP tests start their own sshd on 127.0.0.1 (tests/support/sshdaemon.cpp).
  packages+=(openssh-server openssh-client)
fi

# The FTP servers the tests start: their Debian packages conflict with each
# other, so each is downloaded and unpacked into a folder of the project.
ftpd_unpack() {
  local dir="${PELMARK_FTPD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build-test/ftpd}"
  [ -x "$dir/usr/sbin/vsftpd" ] && [ -x "$dir/usr/sbin/pure-ftpd" ] && [ -x "$dir/usr/bin/pure-pw" ] && return 0
  local work
  work="$(mktemp -d)"
  chmod 777 "$work" # apt's download user writes here
  if ! (cd "$work" && apt-get download vsftpd pure-ftpd >/dev/null 2>&1); then
    if [ "$(id -u)" -eq 0 ]; then apt-get update -qq; else sudo apt-get update -qq || true; fi
    (cd "$work" && apt-get download vsftpd pure-ftpd >/dev/null 2>&1) ||
      { echo "Could not download vsftpd and pure-ftpd; their tests will be skipped" >&2; rm -rf "$work"; return 0; }
  fi
  mkdir -p "$dir"
  for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$dir"; done
  rm -rf "$work"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  [ "${1:-}" = "--test" ] && ftpd_unpack
  exit 0
fi

echo "Installing: ${missing[*]}"
# openssh-server installed here only for the tests: the system's own sshd is
# not left running or starting at boot, so no SSH login opens on this machine.
new_sshd=false
[[ " ${missing[*]} " == *" openssh-server "* ]] && new_sshd=true
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
if $new_sshd; then
  if [ -d /run/systemd/system ]; then
    "${sudo[@]}" systemctl disable --now ssh.service ssh.socket >/dev/null 2>&1 || true
  else
    "${sudo[@]}" service ssh stop >/dev/null 2>&1 || true
    "${sudo[@]}" update-rc.d ssh disable >/dev/null 2>&1 || true
  fi
fi
[ "${1:-}" = "--test" ] && ftpd_unpack
exit 0
