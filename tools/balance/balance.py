#!/usr/bin/env python3
"""Reads purr_autoplay's CSV (seed,hours,stage,rebirths,clears,failures,stars,diamonds; one row per seed
and checkpoint) and prints, per seed, the hour of the first rebirth, the hours of every run to the
last stage, and the longest stay on one stage; with --png it draws stage against hours for every seed
(rebirths marked) beside a panel of the hours per run.

    balance.py RUN.csv [--png FILE.png] [--title TEXT]

A run is the time from the start (or a rebirth) to the next rebirth; a stay is how long the stage
number stayed the same between checkpoints, so its resolution is the checkpoint step."""
import argparse
import csv
import statistics
import sys
from collections import defaultdict


def load(path):
    rows = defaultdict(list)
    with open(path, newline="") as f:
        for r in csv.DictReader(f):
            rows[int(r["seed"])].append((float(r["hours"]), int(r["stage"]), int(r["rebirths"])))
    for seed in rows:
        rows[seed].sort()
    return rows


def summarise(points):
    """(rebirth hours, hours per completed run, longest stay in hours, stage of that stay)."""
    rebirths = []
    last_count = 0
    for h, _, n in points:
        if n > last_count:
            rebirths.extend([h] * (n - last_count))
            last_count = n
    runs = [b - a for a, b in zip([0.0] + rebirths, rebirths)]
    longest, at = 0.0, None
    start_h, start_key = 0.0, None
    for h, stage, n in points:
        key = (stage, n)
        if key != start_key:
            start_h, start_key = h, key
        if h - start_h > longest:
            longest, at = h - start_h, stage
    return rebirths, runs, longest, at


def table(rows, out=sys.stdout):
    print("| seed | first rebirth (h) | hours per run | longest stay on one stage |", file=out)
    print("|---|---|---|---|", file=out)
    firsts, seconds, worst = [], [], 0.0
    for seed in sorted(rows):
        rebirths, runs, longest, at = summarise(rows[seed])
        end = rows[seed][-1]
        first = f"{rebirths[0]:.2f}" if rebirths else "none"
        runs_text = ", ".join(f"{r:.2f}" for r in runs) or "none"
        runs_text += f" (then stage {end[1]} at {end[0]:g} h)"
        print(f"| {seed} | {first} | {runs_text} | {longest:.2f} h at stage {at} |", file=out)
        if len(runs) >= 1:
            firsts.append(runs[0])
        if len(runs) >= 2:
            seconds.append(runs[1])
        worst = max(worst, longest)
    med = lambda v: f"{statistics.median(v):.2f} h over {len(v)} seeds" if v else "none"
    print(f"\nmedian first run: {med(firsts)}; median second run: {med(seconds)}; "
          f"longest stay of any seed: {worst:.2f} h", file=out)


def draw(rows, png, title):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, (ax, bx) = plt.subplots(1, 2, figsize=(15, 6), gridspec_kw={"width_ratios": [3, 2]})
    cmap = plt.get_cmap("tab20")
    runs_by_index = defaultdict(list)
    for i, seed in enumerate(sorted(rows)):
        pts = rows[seed]
        colour = cmap(i % 20)
        ax.plot([p[0] for p in pts], [p[1] for p in pts], color=colour, lw=1, label=str(seed))
        rebirths, runs, _, _ = summarise(pts)
        for h in rebirths:
            ax.plot([h], [1], marker="v", color=colour, ms=7, ls="none")
        for k, r in enumerate(runs):
            runs_by_index[k].append((seed, r, colour))
    ax.set_xlabel("hours of game time")
    ax.set_ylabel("stage")
    ax.set_title("stage by hours, one line per seed (▼ a rebirth)")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=7, ncol=2, title="seed", loc="upper left")

    width = 0.8 / max(1, max((len(v) for v in runs_by_index.values()), default=1))
    for k in sorted(runs_by_index):
        for j, (seed, r, colour) in enumerate(runs_by_index[k]):
            bx.bar(k + 1 - 0.4 + (j + 0.5) * width, r, width=width * 0.95, color=colour)
        med = statistics.median(r for _, r, _ in runs_by_index[k])
        bx.hlines(med, k + 0.6, k + 1.4, colors="black", lw=2)
        bx.text(k + 1, med, f" median {med:.1f} h", va="bottom", ha="center", fontsize=8)
    bx.set_xlabel("run (1 = the first, to the first rebirth)")
    bx.set_ylabel("hours to the last stage")
    bx.set_title("hours per run, one bar per seed")
    bx.set_xticks(sorted(k + 1 for k in runs_by_index) or [1])
    bx.grid(alpha=0.3, axis="y")
    if title:
        fig.suptitle(title)
    fig.tight_layout()
    fig.savefig(png, dpi=90)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("csv")
    ap.add_argument("--png")
    ap.add_argument("--title", default="")
    a = ap.parse_args()
    rows = load(a.csv)
    if not rows:
        sys.exit("balance.py: no rows in " + a.csv)
    table(rows)
    if a.png:
        draw(rows, a.png, a.title)


if __name__ == "__main__":
    main()
