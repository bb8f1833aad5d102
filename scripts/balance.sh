#!/usr/bin/env bash
# Plays seeds A..B for H hours of game time each with the autoplay player (side by side, at most
# JOBS at once), then prints the table per seed (first rebirth, hours per run, longest stay on one
# stage) and draws docs/balance.png: stage against hours for every seed, rebirths marked, and the
# hours of every run. The rows it drew from stay in build/balance/balance.csv.
#   balance.sh [--seeds A-B] [--hours H] [--jobs J] [--out FILE.png]     (defaults 1-20, 60, 8)
set -euo pipefail
cd "$(dirname "$0")/.."

SEEDS=1-20
HOURS=60
JOBS=8
OUT=docs/balance.png
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) SEEDS="$2"; shift 2 ;;
    --hours) HOURS="$2"; shift 2 ;;
    --jobs) JOBS="$2"; shift 2 ;;
    --out) OUT="$2"; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "balance.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
case "$HOURS" in ''|*[!0-9.]*) echo "balance.sh: --hours wants a number" >&2; exit 2 ;; esac

bash scripts/setup.sh
bash scripts/setup.sh balance
cmake --preset release >/dev/null
cmake --build --preset release -j"$JOBS" --target purr_autoplay

# Debian's python carries the matplotlib that setup.sh installed.
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3

# A checkpoint every three minutes of game time: the resolution of the stays and the run lengths.
CHECKPOINTS=$("$PY" -c "import sys; h=float(sys.argv[1]); n=max(1, round(h*20)); print(','.join('%g' % (h*i/n) for i in range(1, n+1)))" "$HOURS")
mkdir -p "$(dirname "$OUT")"
mkdir -p build/balance
CSV=build/balance/balance.csv
./build/release/purr_autoplay --seeds "$SEEDS" --jobs "$JOBS" --hours "$CHECKPOINTS" --csv "$CSV" >/dev/null
"$PY" tools/balance/balance.py "$CSV" --png "$OUT" --title "autoplay, seeds $SEEDS, $HOURS h of game time each"
echo "wrote $OUT and $CSV"
