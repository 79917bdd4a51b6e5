#!/usr/bin/env bash
# Installs the Debian packages Rudevi needs (only those missing), then configures
# and builds. Sourced by run.sh and test.sh; rudevi_build takes the build folder and
# further CMake arguments. `test.sh --clang` and `test.sh --fuzz` add the package clang to the list.
set -euo pipefail

RUDEVI_PACKAGES=(
  cmake g++ ninja-build ccache pkg-config mold
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libglu1-mesa-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev libopenblas-dev
  ngspice xvfb xauth fonts-liberation fonts-dejavu-core poppler-utils
  python3-scikit-rf python3-numpy
)

rudevi_install_packages() {
  local missing=()
  for p in "${RUDEVI_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

rudevi_build() {
  local build_dir="$1"
  shift
  cmake -S "$RUDEVI_ROOT" -B "$build_dir" -G Ninja "$@" >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
}

RUDEVI_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
