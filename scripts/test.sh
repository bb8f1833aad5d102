#!/usr/bin/env bash
# Builds and runs the whole test suite: the release build (unit, scene and screenshot tests,
# benchmarks compiled), the sanitizer build (address + undefined behaviour), then a short fixed run of
# each loader's fuzz target (scripts/fuzz.sh; longer runs are described there and in the README), and
# the web build played in a browser (tests/web/).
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

echo "== fuzz: each loader's fuzz target, a short fixed run on its seed corpus"
bash scripts/fuzz.sh

echo "== web: the browser build, then the game played in Debian's chromium"
bash scripts/web-build.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node --test tests/web/browser.test.mjs
