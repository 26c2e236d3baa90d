#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(
  cmake pkg-config g++ ccache make
  libogre-1.12-dev libcegui-mk2-dev libcegui-mk2-data fonts-cegui libois-dev libasound2-dev libzip-dev
  liblitehtml-dev libcairo2-dev libpango1.0-dev liblbfgs-dev libzzip-dev libtinyxml-dev libsqlite3-dev
  libfreeimage-dev libssl-dev libboost-dev libx11-dev xvfb xauth xdotool xclip libgl1-mesa-dri
  libopenvdb-dev libeigen3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-noto-cjk
  adwaita-icon-theme
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  run_root=()
  [ "$(id -u)" -eq 0 ] || run_root=(sudo)
  "${run_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${run_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
