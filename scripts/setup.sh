#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the fuzz targets need.
# Idempotent and non-interactive; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6opengl6-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-image-formats-plugins
  libgl-dev libembree-dev libdraco-dev libtinygltf-dev nlohmann-json3-dev libstb-dev libtinyobjloader-dev
  libeigen3-dev libcgal-dev libgmp-dev libmpfr-dev libeasyloggingpp-dev libhidapi-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libnanoflann-dev libopen3d-dev clang clang-format libclang-rt-14-dev
  xvfb xauth mesa-utils libgl1-mesa-dri libxcomposite-dev
  libocct-modeling-data-dev libocct-modeling-algorithms-dev
  python3 openssl valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
