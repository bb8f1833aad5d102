#!/usr/bin/env bash
# Builds the web version into build/web/web/ (index.html, the program's script, WebAssembly and data
# under names that hold their content's hash, each with .br and .gz copies; the service worker, the
# manifest and the icons): the native build's assets, the web libraries (cached outside the
# checkout, see web-deps.sh), then the game with emscripten. Installs what it needs, as the other scripts do.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/setup.sh web
jobs=$(nproc)
export NODE_PATH=/usr/share/nodejs
echo "== web: the native build's assets"
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target purr_assets
echo "== web: libraries"
PURR_WEB_DEPS=$(bash scripts/web-deps.sh | tail -1)
export PURR_WEB_DEPS
echo "== web: configure and build"
# A build folder configured against another build of the libraries would keep finding the old ones.
if [ -f build/web/CMakeCache.txt ] && ! grep -qF "$PURR_WEB_DEPS/" build/web/CMakeCache.txt; then
  rm -f build/web/CMakeCache.txt
fi
cmake --preset web >/dev/null
cmake --build --preset web -j"$jobs"
