#!/usr/bin/env bash
# Builds the release game and launches it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target purrimeter
exec ./build/release/purrimeter "$@"
