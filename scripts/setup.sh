#!/usr/bin/env bash
# Installs what the build needs from Debian's packages. As root it installs what is missing;
# otherwise it prints the exact apt-get line to run and fails.
#   setup.sh        the native build
#   setup.sh web    the web build and its browser test (emscripten, source packages, chromium, npm)
#   setup.sh balance  the balance picture's plotting (matplotlib)
set -euo pipefail

if [ "${1:-}" = balance ]; then
  PACKAGES=(python3 python3-matplotlib)
elif [ "${1:-}" = web ]; then
  PACKAGES=(emscripten dpkg-dev chromium vorbis-tools optipng)
  # Node's own packages bring npm with them; Debian's node needs its npm package.
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
else
  PACKAGES=(
    build-essential cmake pkg-config ccache
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
    nlohmann-json3-dev libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk fonts-nanum librsvg2-bin python3 python3-fonttools
    xvfb xauth
    clang libclang-rt-dev
    dpkg-dev desktop-file-utils
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
