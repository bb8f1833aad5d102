#!/bin/sh
# The window's start-up: runs `purrimeter --report-startup` N times on SDL's offscreen video driver
# (a fresh data folder each time, so every run starts as a first start) and prints the median and
# the range of the time to the first frame, the time to the title's ready frame (the game built
# behind it, the start touch taken) and the peak resident memory.
#
#   bench/startup.sh [--runs N] [--exe PATH] [-- extra game options]
#
# Defaults: 9 runs of build/release/purrimeter at 1280x720. On a shared machine pin it to free cores,
# e.g. `taskset -c 2-14 bench/startup.sh`, and look at `uptime` first: the figures are wall times.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=9
exe="$here/build/release/purrimeter"
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --exe) exe=$2; shift 2 ;;
        --) shift; break ;;
        *) echo "startup.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
case "$runs" in ''|*[!0-9]*) echo "startup.sh: --runs needs a whole number" >&2; exit 2 ;; esac
[ "$runs" -ge 1 ] || { echo "startup.sh: --runs needs at least 1" >&2; exit 2; }
[ -x "$exe" ] || { echo "startup.sh: $exe not found (cmake --build --preset release)" >&2; exit 2; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
    data=$(mktemp -d)
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$exe" --window 1280x720 --seed 7 --report-startup \
        --data-dir "$data" "$@" 2>/dev/null | grep '^startup:' >>"$out" || true
    rm -rf "$data"
    i=$((i + 1))
done
got=$(wc -l <"$out")
[ "$got" -ge 1 ] || { echo "startup.sh: no run reported (does $exe know --report-startup?)" >&2; exit 1; }
# startup: first frame 188.5 ms, title ready 277.7 ms (frame 8), peak RSS 144.8 MiB
awk -v runs="$got" '
    { first[NR] = $4; ready[NR] = $8; rss[NR] = $14 }
    function sort(a, n,   i, j, t) { for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
    function median(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    function show(name, a, unit) { sort(a, runs); printf "%-16s median %7.1f %s   (min %.1f, max %.1f)\n", name, median(a, runs), unit, a[1], a[runs] }
    END {
        printf "%d runs\n", runs
        show("first frame", first, "ms"); show("title ready", ready, "ms"); show("peak RSS", rss, "MiB")
    }' "$out"
