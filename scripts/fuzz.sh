#!/usr/bin/env bash
# Runs the fuzz targets of the loaders (save file, maps, scene settings, text tables), built by the
# fuzz preset (clang's libFuzzer with the address and undefined-behaviour sanitizers).
#
#   bash scripts/fuzz.sh               a short fixed run of each target on its seed corpus (the CI step)
#   bash scripts/fuzz.sh 600           each target for 600 seconds, all at once, one core each; what they
#                                      find grows build/fuzz/corpus/<target> and is kept for the next run
#   bash scripts/fuzz.sh 600 save      only the named target(s)
#
# A finding (crash, sanitizer report, hang past 10 s, memory past 2 GB) stops that target with a non-zero
# exit, and its input is written to build/fuzz/findings/; replay it with build/fuzz/fuzz/fuzz_<target> FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" >/dev/null

seconds=${1:-0}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save map scenesettings texttable)
declare -A seeds=([save]=save [map]=map [scenesettings]=scene [texttable]=text)
mkdir -p build/fuzz/findings
common=(-max_len=65536 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build/fuzz/findings/)

pids=()
for name in "${targets[@]}"; do
  seed="tests/fuzz/corpus/${seeds[$name]:?unknown fuzz target $name}"
  if [ "$seconds" = 0 ]; then
    # Fixed runs from a fixed random seed into a scratch corpus: the same inputs on every machine.
    work=$(mktemp -d)
    status=0
    build/fuzz/fuzz/fuzz_"$name" "${common[@]}" -runs=4000 -seed=1 "$work" "$seed" > "$work.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      tail -n 40 "$work.log"
      echo "fuzz_$name found a fault (its input is in build/fuzz/findings/)"
      exit 1
    fi
    echo "fuzz_$name: $(grep -E '^Done' "$work.log")"
    rm -rf "$work" "$work.log"
  else
    work=build/fuzz/corpus/$name
    mkdir -p "$work"
    build/fuzz/fuzz/fuzz_"$name" "${common[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      "$work" "$seed" > build/fuzz/"$name".log 2>&1 &
    pids+=($!)
    echo "fuzz_$name: running for ${seconds}s (log: build/fuzz/$name.log)"
  fi
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
for name in "${targets[@]}"; do
  [ "$seconds" = 0 ] || echo "fuzz_$name: $(grep -E '^stat::number_of_executed_units' build/fuzz/"$name".log || echo 'see its log')"
done
exit $failed
