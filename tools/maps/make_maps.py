#!/usr/bin/env python3
"""Writes the chapter maps assets/Map/1.json .. 19.json.

Every chapter keeps chapter 0's make slots, make area and summon button (the player's hands stay where
they are) and gets its own winding road with the twelve field slots beside it. Odd chapters from 3 on
also get an alternative road that leaves the main road after its first bend and meets it again at the
end trigger. The roads are drawn at random from a fixed seed per chapter and kept only when they pass
the map rules of assets/Map/README.md, so running the script again gives the same files.

Usage: /usr/bin/python3 tools/maps/make_maps.py [--check]   (--check: compare instead of writing)
"""
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MAP_DIR = ROOT / "assets" / "Map"

NAMES = [
    "Meadow crossing", "Willow brook", "Sunflower rows", "Mossy fork", "Pebble beach", "Twin orchards",
    "Lantern market", "Foggy marsh", "Red canyon", "Cedar switchback", "Frozen lake", "Windmill hills",
    "Thunder plateau", "Mushroom hollow", "Harbour docks", "Ember fields", "Crystal caves", "Starlit ruins",
    "Shadow keep", "Moon garden",
]

X_START = -12.0   # roads enter off screen on the left
X_END = 10.4      # and end on screen on the right, inside the end trigger
END_Y = (-3.8, -2.2)  # on a row below the boost buttons and above the bottom buttons, in full view
Y_MIN, Y_MAX = -4.3, 4.3
ROAD_GAP = 2.3    # least distance between two parts of a road that are not neighbours
ALT_GAP = 1.8     # least distance between the main and the alternative road where they run side by side
SLOT_MIN_ROAD = 1.1
SLOT_MAX_ROAD = 2.3
SLOT_GAP = 1.45
SLOT_Y = (-4.9, 4.3)
SLOT_X = (-10.8, 10.8)


def seg_dist(a, b, c, d):
    """Least distance between segments ab and cd (axis-aligned or not)."""
    def pt_seg(p, s, e):
        sx, sy = e[0] - s[0], e[1] - s[1]
        L = sx * sx + sy * sy
        t = 0.0 if L == 0 else max(0.0, min(1.0, ((p[0] - s[0]) * sx + (p[1] - s[1]) * sy) / L))
        return math.hypot(p[0] - s[0] - t * sx, p[1] - s[1] - t * sy)

    def cross(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])

    d1, d2 = cross(a, b, c), cross(a, b, d)
    d3, d4 = cross(c, d, a), cross(c, d, b)
    if ((d1 > 0) != (d2 > 0)) and ((d3 > 0) != (d4 > 0)) and d1 and d2 and d3 and d4:
        return 0.0
    return min(pt_seg(a, c, d), pt_seg(b, c, d), pt_seg(c, a, b), pt_seg(d, a, b))


def road_dist(p, road):
    return min(seg_dist(p, p, road[i], road[i + 1]) for i in range(len(road) - 1))


def in_hands_area(x, y, margin):
    """The make slots (bottom left) and the summon button must stay clear of the road."""
    if x < -3.6 + margin and y < -1.4 + margin:
        return True
    return -3.8 - margin < x < -1.0 + margin and y < -3.0 + margin


def under_buttons(x, y, margin):
    """The main screen's bottom row of buttons (right of the summon button) and its right-hand column
    of settings and boost buttons: a slot there would be hidden under them."""
    if x > 3.0 - margin and y < -3.9 + margin:
        return True
    return x > 9.4 - margin and y > -2.0 - margin


def segment_clear(a, b, margin=0.0):
    steps = max(2, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.2))
    for k in range(steps + 1):
        t = k / steps
        if in_hands_area(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), margin):
            return False
    return True


def is_vertical(seg):
    return abs(seg[0][0] - seg[1][0]) < 1e-6


def road_ok(road, other=None, shared_head=0, shared_tail=0):
    segs = [(road[i], road[i + 1]) for i in range(len(road) - 1)]
    for s in segs:
        if not segment_clear(*s, margin=0.2):
            return False
    for i in range(len(segs)):
        for j in range(i + 2, len(segs)):
            if seg_dist(*segs[i], *segs[j]) < ROAD_GAP:
                return False
    if other:
        osegs = [(other[i], other[i + 1]) for i in range(len(other) - 1)]
        for i in range(shared_head, len(segs) - shared_tail):
            for j in range(shared_head + 1, len(osegs) - shared_tail - 1):
                # The two roads may cross at right angles; running side by side needs the full gap.
                if is_vertical(segs[i]) != is_vertical(osegs[j]):
                    continue
                if seg_dist(*segs[i], *osegs[j]) < ALT_GAP:
                    return False
    return True


def r1(v):
    return round(v * 5) / 5  # a grid of 0.2 units keeps the files tidy


def random_road(rng, head=None, end_y=None):
    """An orthogonal road from the left edge to the end column, mostly walking right. With `end_y`
    the road arrives on that row (an alternative road meeting the main road's end)."""
    if head:
        pts = list(head)
    else:
        y0 = r1(rng.uniform(0.6, 4.0))
        pts = [(X_START, y0), (r1(rng.uniform(-9.6, -4.2)), y0)]
    x, y = pts[-1]
    vertical = True
    while x < 7.6:
        if vertical:
            choices = [v for v in (r1(rng.uniform(Y_MIN, Y_MAX)) for _ in range(8)) if abs(v - y) >= 2.4]
            if not choices:
                return None
            y = choices[0]
        else:
            x = r1(min(x + rng.uniform(2.6, 6.0), 9.0))
        pts.append((x, y))
        vertical = not vertical
        if len(pts) > 12:
            return None
    if end_y is not None and abs(y - end_y) > 1e-6:
        if vertical:  # the last move was horizontal: turn onto the end row here
            if abs(end_y - y) < 2.4:
                return None
            pts.append((x, end_y))
        else:  # the last move was vertical: let it end on the end row instead
            prev_y = pts[-2][1]
            if abs(end_y - prev_y) < 2.4:
                return None
            pts[-1] = (x, end_y)
        y = end_y
    pts.append((X_END, y))
    return pts, y


def alt_road(rng, main):
    """Leaves the main road at its first bend and joins it again on its last row."""
    head = main[:2]
    for _ in range(400):
        got = random_road(rng, head=head, end_y=main[-1][1])
        if not got:
            continue
        pts, _ = got
        if pts == main:
            continue
        if road_ok(pts) and road_ok(pts, other=main, shared_head=1, shared_tail=1):
            return pts
    return None


def place_slots(roads, make_slots):
    cands = []
    y = SLOT_Y[0]
    while y <= SLOT_Y[1] + 1e-6:
        x = SLOT_X[0]
        while x <= SLOT_X[1] + 1e-6:
            p = (round(x, 2), round(y, 2))
            d = min(road_dist(p, r) for r in roads)
            if (SLOT_MIN_ROAD <= d <= SLOT_MAX_ROAD and not in_hands_area(p[0], p[1], 0.5)
                    and not under_buttons(p[0], p[1], 0.5)):
                if all(math.hypot(p[0] - m[0], p[1] - m[1]) >= SLOT_GAP for m in make_slots):
                    cands.append(p)
            x += 0.2
        y += 0.2
    # Score: how much road lies within a typical range (3 units) of the slot.
    samples = []
    for r in roads:
        for i in range(len(r) - 1):
            a, b = r[i], r[i + 1]
            n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.25))
            for k in range(n):
                t = k / n
                q = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
                if -11.4 <= q[0] <= 11.4:
                    samples.append(q)
    score = {p: sum(1 for q in samples if math.hypot(p[0] - q[0], p[1] - q[1]) <= 3.0) for p in cands}
    chosen = []
    for p in sorted(cands, key=lambda c: (-score[c], c)):
        if all(math.hypot(p[0] - c[0], p[1] - c[1]) >= SLOT_GAP for c in chosen):
            chosen.append(p)
        if len(chosen) == 12:
            break
    return chosen if len(chosen) == 12 else None


def make_map(chapter, base):
    rng = random.Random(1000 + chapter)
    make_slots = [tuple(s["pos"]) for s in base["makeSlots"]]
    with_alt = chapter >= 3 and chapter % 2 == 1
    for _ in range(5000):
        got = random_road(rng)
        if not got:
            continue
        main, _ = got
        if not END_Y[0] <= main[-1][1] <= END_Y[1]:
            continue
        if not road_ok(main):
            continue
        length = sum(math.hypot(main[i + 1][0] - main[i][0], main[i + 1][1] - main[i][1])
                     for i in range(len(main) - 1))
        if not 30.0 <= length <= 46.0:
            continue
        alt = alt_road(rng, main) if with_alt else []
        if with_alt and not alt:
            continue
        slots = place_slots([main] + ([alt] if alt else []), make_slots)
        if not slots:
            continue
        return {
            "name": NAMES[chapter],
            "moveList": [[x, y] for x, y in main],
            "moveListAlt": [[x, y] for x, y in alt],
            "endPos": list(main[-1]),
            "endRadius": 0.5,
            "makeArea": base["makeArea"],
            "makeSlots": base["makeSlots"],
            "fieldSlots": [{"id": 15 + i, "pos": [p[0], p[1]]} for i, p in enumerate(slots)],
            "summonPos": base["summonPos"],
        }
    raise SystemExit(f"chapter {chapter}: no road passed the map rules")


def dump(m):
    def pts(v):
        return "[" + ", ".join(f"[{x:g}, {y:g}]" for x, y in v) + "]"

    def slots(v, per_line):
        rows = []
        for i in range(0, len(v), per_line):
            rows.append("    " + ", ".join(
                f'{{"id": {s["id"]}, "pos": [{s["pos"][0]:g}, {s["pos"][1]:g}]}}' for s in v[i:i + per_line]))
        return "[\n" + ",\n".join(rows) + "\n  ]"

    area = m["makeArea"]
    return (
        "{\n"
        f'  "name": {json.dumps(m["name"])},\n'
        f'  "moveList": {pts(m["moveList"])},\n'
        f'  "moveListAlt": {pts(m["moveListAlt"])},\n'
        f'  "endPos": [{m["endPos"][0]:g}, {m["endPos"][1]:g}],\n'
        f'  "endRadius": {m["endRadius"]:g},\n'
        f'  "makeArea": {{"center": [{area["center"][0]:g}, {area["center"][1]:g}], '
        f'"size": [{area["size"][0]:g}, {area["size"][1]:g}]}},\n'
        f'  "makeSlots": {slots(m["makeSlots"], 5)},\n'
        f'  "fieldSlots": {slots(m["fieldSlots"], 3)},\n'
        f'  "summonPos": [{m["summonPos"][0]:g}, {m["summonPos"][1]:g}]\n'
        "}\n")


def main():
    check = "--check" in sys.argv
    base = json.loads((MAP_DIR / "0.json").read_text())
    stale = []
    for chapter in range(1, 20):
        text = dump(make_map(chapter, base))
        path = MAP_DIR / f"{chapter}.json"
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.name)
        else:
            path.write_text(text)
    if stale:
        raise SystemExit("maps differ from the generator: " + ", ".join(stale))


if __name__ == "__main__":
    main()
