#!/usr/bin/env bash
# Installs the Debian packages zarnip needs to build, test and run;
# `setup.sh fuzz` adds clang and its libFuzzer and sanitizer runtimes
# (make fuzz only); `setup.sh interop` adds the outside programs that the
# interop tests check our files with, and a FAT file system mounted through
# FUSE that saving is checked on (make interop only); `setup.sh e2e`
# adds the private X server, the input driver and ImageMagick the
# end-to-end tests use (make e2e and make soak), and the window managers the
# X tests check window places under; `setup.sh test32` adds
# Debian's i386 architecture when missing and the i386 libraries of every
# dependency with the multilib compiler (make test32 and make run32; the
# host's moc, rcc and uic serve both builds).
# Does nothing (and asks no package server) when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  zlib1g-dev libpng-dev libjpeg62-turbo-dev liblua5.1-0-dev libsnappy-dev
  libtinyxml2-dev libboost-dev qt6-base-dev qt6-translations-l10n
  libfreetype-dev libfontconfig-dev libharfbuzz-dev fonts-noto-cjk libxkbcommon-x11-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = e2e ]; then
  packages+=(xvfb xdotool x11-xserver-utils imagemagick python3 openbox icewm i3-wm)
fi
if [ "${1:-}" = test32 ]; then
  # Header-only boost and the fonts are shared by both builds.
  packages+=(g++-multilib
    zlib1g-dev:i386 libpng-dev:i386 libjpeg62-turbo-dev:i386 liblua5.1-0-dev:i386 libsnappy-dev:i386
    libtinyxml2-dev:i386 qt6-base-dev:i386
    libfreetype-dev:i386 libfontconfig-dev:i386 libharfbuzz-dev:i386 libxkbcommon-x11-dev:i386 libx11-dev:i386
    libgtest-dev:i386 libgmock-dev:i386 libbenchmark-dev:i386)
  # Hosts that run no 32-bit program (some virtual machines) run the tests
  # under the user-mode emulator (cmake/i686-linux-gnu.cmake).
  if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then packages+=(qemu-user); fi
fi
if [ "${1:-}" = interop ]; then
  packages+=(imagemagick python3-psd-tools assimp-utils libharfbuzz-bin libxml2-utils desktop-file-utils poppler-utils ghostscript pngcheck
    dosfstools fusefat)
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
if [ "${1:-}" = test32 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
