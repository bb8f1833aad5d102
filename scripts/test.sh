#!/usr/bin/env bash
# Builds and runs the whole test suite: the release build (unit, scene and screenshot tests,
# benchmarks compiled), the sanitizer build (address + undefined behaviour), then a short fixed run of
# each loader's fuzz target (scripts/fuzz.sh; longer runs are described there and in the README), and
# the web build played in a browser (tests/web/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/setup.sh web
export SDL_AUDIODRIVER=dummy
jobs=$(nproc)

# With a cold cache the web libraries take minutes, most of them in SDL's configure step (hundreds of
# emscripten compiles, one after another, on one core). They build at the lowest priority beside the
# native builds and tests, in the time those leave a core idle; the web step waits for them. (A job
# of its own process group, so that a failed run stops it; not a session of its own, which the kernel
# would schedule as a peer of this one whatever its niceness.)
mkdir -p build
set -m
nice -n 19 bash scripts/web-deps.sh > build/web-deps.log 2>&1 &
web_deps=$!
set +m
trap '[ -z "$web_deps" ] || kill -- -"$web_deps" 2>/dev/null || true' EXIT

echo "== layers: no include runs up the subsystem order"
python3 scripts/check_layers.py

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
if ! wait "$web_deps"; then
  tail -n 20 build/web-deps.log
  echo "the web libraries did not build (build/web-deps.log)"
  exit 1
fi
web_deps=
cat build/web-deps.log
bash scripts/web-build.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node --test tests/web/browser.test.mjs tests/web/downloads.test.mjs tests/web/sound.test.mjs
