#!/usr/bin/env bash
# Builds and runs the whole test suite: the release build (unit, scene and screenshot tests,
# benchmarks compiled) and the sanitizer build (address + undefined behaviour).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export SDL_AUDIODRIVER=dummy
jobs=$(nproc)

for preset in release asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j"$jobs"
done
