#!/usr/bin/env bash
# Measures two commits side by side: builds each in its own folder, then runs the chosen benchmarks
# of both in turn on the same cores, round after round, and prints each figure's ratio with its spread.
#
#   bench/compare.sh BASE [HEAD] [options]
#
# BASE, HEAD   commits (anything `git rev-parse` takes; HEAD by default). `.` stands for the checkout
#              as it is now, uncommitted changes included.
# --filter RE  purr_bench's --benchmark_filter (default: every benchmark but the 500-stage autoplay,
#              which has its own option below); "" runs no purr_bench figure
# --autoplay A purr_autoplay's options for one more figure, the wall time of that run
#              (default "--seed 7 --hours 1"); "" leaves it out
# --rounds N   rounds (default 5); each runs every figure once per commit, the order of the two
#              commits swapped every round so neither always runs on a warm or a cold machine
# --cores C    taskset's core list for the runs (default 2-3); both commits use the same cores
# --min-time S purr_bench's --benchmark_min_time per figure and round (default 0.5)
# --out DIR    where the builds live (default build/compare/); a commit's build is reused
#
# A ratio is HEAD's time over BASE's for the same figure in the same round: below 1 HEAD is faster.
# The table gives the median of the rounds' ratios and their spread (lowest..highest), the two
# medians of the times, and the speed-up (BASE ÷ HEAD). A ratio whose spread lies wholly above or
# below 1 is a change; one whose spread holds 1 is noise at this number of rounds.
#
# Run it before you merge a change that touches the frame, the fight or the save, e.g.
#   bench/compare.sh main . --filter 'PeakFight|BM_Load|InGameFrame'
set -euo pipefail

usage() { sed -n '2,26p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
base="" head="HEAD"
filter='-BM_AutoplayFiveHundredStages'  # a leading '-' leaves the matches out
autoplay="--seed 7 --hours 1"
rounds=5 cores="2-3" minTime=0.5 out="$repo/build/compare"
positional=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --filter) filter=${2?}; shift 2 ;;
    --autoplay) autoplay=${2?}; shift 2 ;;
    --rounds) rounds=${2?}; shift 2 ;;
    --cores) cores=${2?}; shift 2 ;;
    --min-time) minTime=${2?}; shift 2 ;;
    --out) out=${2?}; shift 2 ;;
    -h|--help) usage ;;
    -*) echo "compare.sh: unknown option $1" >&2; usage ;;
    *) positional+=("$1"); shift ;;
  esac
done
[[ ${#positional[@]} -ge 1 && ${#positional[@]} -le 2 ]] || usage
base=${positional[0]}
[[ ${#positional[@]} -eq 2 ]] && head=${positional[1]}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "compare.sh: --rounds wants a whole number" >&2; exit 2; }
mkdir -p "$out"

# The folder a commit is built in: the commit's tree exported (no worktree is registered), or for `.`
# the checkout itself copied as it stands.
prepare() {
  local rev=$1 name src
  if [[ $rev == "." ]]; then
    name=here
    src="$out/$name/src"
    rm -rf "$src" && mkdir -p "$src"
    # Files deleted but not yet committed are skipped; extracting keeps the times, so a build of an
    # unchanged file is not redone.
    (cd "$repo" && git ls-files -z --cached --others --exclude-standard |
      tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$src"
  else
    name=$(git -C "$repo" rev-parse --short=10 "$rev^{commit}")
    src="$out/$name/src"
    if [[ ! -f "$src/CMakeLists.txt" ]]; then
      rm -rf "$src" && mkdir -p "$src"
      git -C "$repo" archive "$name" | tar -xf - -C "$src"
    fi
  fi
  echo "$out/$name"
}

build() {
  local dir=$1
  echo "== building $(basename "$dir")" >&2
  cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DPURR_BUILD_TESTS=OFF >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log" >&2; exit 1; }
  cmake --build "$dir/build" -j"${PURR_COMPARE_JOBS:-8}" --target purr_bench purr_autoplay >"$dir/build.log" 2>&1 ||
    { tail -40 "$dir/build.log" >&2; exit 1; }
}

dirA=$(prepare "$base")
dirB=$(prepare "$head")
build "$dirA"
[[ $dirB != "$dirA" ]] && build "$dirB"

results="$out/results.$$.jsonl"
: >"$results"
trap 'rm -f "$results"' EXIT

# One run of every figure of one side, appended as JSON lines {side, round, name, seconds, stage}.
run_side() {
  local side=$1 dir=$2 round=$3
  if [[ -n $filter ]]; then
    taskset -c "$cores" "$dir/build/purr_bench" --benchmark_filter="$filter" --benchmark_min_time="$minTime" \
      --benchmark_format=json 2>/dev/null |
      python3 -c '
import json, sys
side, rnd = sys.argv[1], int(sys.argv[2])
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("run_type") == "aggregate" or b.get("error_occurred"):
        continue
    print(json.dumps({"side": side, "round": rnd, "name": b["name"],
                      "seconds": b["real_time"] * scale[b.get("time_unit", "ns")],
                      "stage": b.get("stage_reached")}))
' "$side" "$round" >>"$results"
  fi
  if [[ -n $autoplay ]]; then
    local t0 t1 line
    t0=$(date +%s.%N)
    # shellcheck disable=SC2086
    line=$(taskset -c "$cores" "$dir/build/purr_autoplay" $autoplay | tail -1)
    t1=$(date +%s.%N)
    python3 -c '
import json, re, sys
m = re.search(r"stage (\d+)", sys.argv[5])
print(json.dumps({"side": sys.argv[1], "round": int(sys.argv[2]), "name": "purr_autoplay " + sys.argv[6],
                  "seconds": float(sys.argv[4]) - float(sys.argv[3]), "stage": int(m.group(1)) if m else None}))
' "$side" "$round" "$t0" "$t1" "$line" "$autoplay" >>"$results"
  fi
}

for ((r = 1; r <= rounds; r++)); do
  echo "== round $r of $rounds" >&2
  if ((r % 2)); then
    run_side base "$dirA" "$r"; run_side head "$dirB" "$r"
  else
    run_side head "$dirB" "$r"; run_side base "$dirA" "$r"
  fi
done

echo "BASE $base ($(basename "$dirA"))  HEAD $head ($(basename "$dirB"))  cores $cores  rounds $rounds"
python3 - "$results" <<'EOF'
import json, statistics, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
names = list(dict.fromkeys(r["name"] for r in rows))
def fmt(s):
    for unit, f in (("s", 1), ("ms", 1e-3), ("us", 1e-6)):
        if s >= f:
            return f"{s / f:.3g} {unit}"
    return f"{s / 1e-9:.3g} ns"
print(f"{'figure':<46} {'BASE':>10} {'HEAD':>10} {'HEAD/BASE':>9} {'spread':>13} {'speed-up':>8}")
for n in names:
    by = {}
    for r in rows:
        if r["name"] == n:
            by.setdefault(r["round"], {})[r["side"]] = r
    pairs = [(v["base"], v["head"]) for v in by.values() if "base" in v and "head" in v]
    if not pairs:
        continue
    ratios = sorted(h["seconds"] / b["seconds"] for b, h in pairs)
    mb = statistics.median(b["seconds"] for b, _ in pairs)
    mh = statistics.median(h["seconds"] for _, h in pairs)
    med = statistics.median(ratios)
    note = ""
    stages = {(b["stage"], h["stage"]) for b, h in pairs}
    if any(s != (None, None) for s in stages):
        note = "  stages " + ", ".join(f"{a}->{c}" for a, c in sorted(stages, key=str))
    print(f"{n[:46]:<46} {fmt(mb):>10} {fmt(mh):>10} {med:>9.3f} {ratios[0]:>6.3f}..{ratios[-1]:<6.3f} {1 / med:>7.2f}x{note}")
EOF
