#!/usr/bin/env bash
# Installs the Debian packages zarnip needs to build, test and run;
# `setup.sh fuzz` adds clang and its libFuzzer and sanitizer runtimes
# (make fuzz only); `setup.sh interop` adds the outside programs that the
# interop tests check our files with (make interop only); `setup.sh e2e`
# adds the private X server, the input driver and ImageMagick the
# end-to-end tests use (make e2e and make soak).
# Does nothing (and asks no package server) when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libpng-dev libjpeg62-turbo-dev liblua5.1-0-dev libsnappy-dev
  libtinyxml2-dev libboost-dev qt6-base-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev fonts-noto-cjk libxkbcommon-x11-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = e2e ]; then
  packages+=(xvfb xdotool imagemagick python3)
fi
if [ "${1:-}" = interop ]; then
  packages+=(imagemagick python3-psd-tools assimp-utils libharfbuzz-bin libxml2-utils desktop-file-utils poppler-utils ghostscript pngcheck)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
