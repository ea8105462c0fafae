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
  # The data-set builder (make data): R with the packages of the bundled data
  r-base-core r-cran-maps r-cran-spdata r-cran-aer r-cran-dslabs r-cran-cardata r-cran-ggplot2
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# The data-set builder runs on Node with npm; Debian's npm would clash with a Node that
# brings its own, so it is only added when npm is missing.
if ! command -v npm >/dev/null 2>&1; then
  for p in nodejs npm; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
