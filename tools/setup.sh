#!/usr/bin/env bash
# Installs the Debian packages the project needs, once. Runs as root on a fresh machine;
# when everything is present it does nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev fonts-liberation
  xvfb xauth
  libgif-dev giflib-tools imagemagick ghostscript
  libpng-dev zlib1g-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
