#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and runs with, if any are missing.
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libbullet-dev
  librecast-dev libsqlite3-dev sqlite3 libstb-dev libimgui-dev libglm-dev nlohmann-json3-dev libgtest-dev
  libgmock-dev libbenchmark-dev libegl-dev libgl-dev libgles-dev libegl1-mesa-dev libgl1-mesa-dri
  libglx-mesa0 libegl-mesa0 mesa-utils xvfb xauth fonts-dejavu-core fonts-comfortaa libfreetype-dev clang-14 libclang-rt-14-dev
  clang-format-14 python3-pil)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
