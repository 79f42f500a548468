#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Does nothing when all of them are already there.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config git lld
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
  liblua5.2-dev libluabind-dev libtinyxml2-dev libstb-dev
  libvorbis-dev libopenal-dev libopenal1
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  chromium-headless-shell nlohmann-json3-dev
  xvfb xauth x11-utils imagemagick fonts-dejavu-core
  libxtst-dev xdotool
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
