#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need; skips what is already there.
set -euo pipefail
packages=(
  cmake ninja-build pkg-config g++ git
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libpcre3-dev qt6-base-dev libgl-dev libpng-dev zlib1g-dev libxcb1-dev
  fonts-dejavu-core fonts-liberation2
  ccache liblnk-utils xvfb xauth xdotool x11-utils x11-xserver-utils xsettingsd imagemagick xdg-utils
  pkexec libx11-dev dbus-daemon dbus-x11 at-spi2-core libnss-wrapper
  clang-14 libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
