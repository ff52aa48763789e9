#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (as root, or with sudo) and builds.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(cmake ninja-build g++ qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libgl-dev
          fonts-arphic-uming fonts-arphic-ukai qt6-translations-l10n sqlite3 xvfb xauth
          poppler-utils python3 strace libbenchmark-dev time postgresql libqt6sql6-psql libpq-dev
          pkg-config libzip-dev libxlsxwriter-dev python3-openpyxl
          dpkg-dev help2man lintian bash-completion)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel
