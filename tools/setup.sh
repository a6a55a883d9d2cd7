#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quorvane need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format-14
  libsdl2-dev libepoxy-dev libopenal-dev libstb-dev nlohmann-json3-dev
  zlib1g-dev libminizip-dev libglm-dev libfmt-dev libimgui-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev
  libcli11-dev
  zip unzip
  fonts-wqy-microhei librsvg2-bin python3
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
