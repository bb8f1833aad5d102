#!/usr/bin/python3
"""Builds the sprite atlas from the SVG sources in assets/art: fills the templates from the
palette, packs every picture onto pages, draws each page with one rsvg-convert call and writes
atlas.json. With --contact it also draws a labelled sheet of every picture for review."""

import argparse
import json
import os
import re
import string
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ELEMENTS = ["none", "fire", "poison", "ice", "wind", "electric", "dark"]
CAT_ELEMENTS = ELEMENTS[1:]  # card id // 4 picks one of these
PAGE_MAX = 2048
PAD = 2  # transparent border around every sprite, so filtering never bleeds a neighbour in


class ArtError(Exception):
    pass


class Sprite:
    def __init__(self, name, w, h, view_box, body, slice_=None):
        self.name, self.w, self.h, self.view_box, self.body = name, w, h, view_box, body
        self.slice = slice_  # nine-slice borders [left, top, right, bottom] for stretched frames
        self.page = self.x = self.y = 0


SVG_ROOT = re.compile(r"<svg\b([^>]*)>(.*)</svg>\s*$", re.S)


def attr(attrs, key):
    m = re.search(r'\b%s\s*=\s*"([^"]*)"' % re.escape(key), attrs)
    return m.group(1) if m else None


def parse_svg(text, where):
    """Splits a whole SVG document into its size, view box and inner content."""
    text = re.sub(r"<\?xml[^>]*\?>", "", text)
    m = SVG_ROOT.search(text)
    if not m:
        raise ArtError("%s: no <svg> root element" % where)
    attrs, body = m.group(1), m.group(2)
    w, h, vb = attr(attrs, "width"), attr(attrs, "height"), attr(attrs, "viewBox")
    if not (w and h):
        raise ArtError("%s: the <svg> root needs width and height in pixels" % where)
    try:
        wi, hi = int(float(w)), int(float(h))
    except ValueError:
        raise ArtError("%s: width/height must be plain pixel numbers" % where)
    if wi <= 0 or hi <= 0 or wi > PAGE_MAX - 2 * PAD or hi > PAGE_MAX - 2 * PAD:
        raise ArtError("%s: size %dx%d does not fit a page" % (where, wi, hi))
    sl = attr(attrs, "data-slice")
    if sl is not None:
        try:
            sl = [int(v) for v in sl.split()]
        except ValueError:
            sl = []
        if len(sl) != 4 or min(sl) < 0 or sl[0] + sl[2] >= wi or sl[1] + sl[3] >= hi:
            raise ArtError("%s: data-slice must be four borders 'left top right bottom' that leave "
                           "a middle" % where)
    return wi, hi, vb or "0 0 %d %d" % (wi, hi), body, sl


class Art:
    """The art sources: palette, templates and parts, and the plain pictures."""

    def __init__(self, src):
        self.src = src
        with open(os.path.join(src, "palette.json"), encoding="utf-8") as f:
            self.palette = json.load(f)
        for el in ELEMENTS:
            if el not in self.palette["elements"]:
                raise ArtError("palette.json: element '%s' missing" % el)
        self.sprites = {}

    def read(self, rel):
        path = os.path.join(self.src, rel)
        try:
            with open(path, encoding="utf-8") as f:
                return f.read()
        except OSError as e:
            raise ArtError("%s: %s" % (rel, e.strerror))

    def fill(self, rel, params):
        """A template or part with every ${name} replaced; an unknown name is an error."""
        try:
            return string.Template(self.read(rel)).substitute(params)
        except KeyError as e:
            raise ArtError("%s: no value for ${%s}" % (rel, e.args[0]))
        except ValueError as e:
            raise ArtError("%s: %s" % (rel, e))

    def add(self, name, text, where):
        if name in self.sprites:
            raise ArtError("%s: picture '%s' is defined twice" % (where, name))
        w, h, vb, body, sl = parse_svg(text, where)
        self.sprites[name] = Sprite(name, w, h, vb, body, sl)

    def colours(self, element):
        return {k: v for k, v in self.palette["elements"][element].items()}

    # ---- the plain pictures: every .svg outside templates/ ----
    def add_plain(self):
        for root, dirs, files in os.walk(self.src):
            dirs[:] = sorted(d for d in dirs if not (root == self.src and d == "templates"))
            for fn in sorted(files):
                if not fn.endswith(".svg"):
                    continue
                rel = os.path.relpath(os.path.join(root, fn), self.src)
                name = rel[:-4].replace(os.sep, "/")
                self.add(name, self.read(rel), rel)

    # ---- the templated families ----
    def base_params(self, element):
        p = dict(self.palette["common"])
        for k, v in self.colours(element).items():
            p[k] = v
        p["element"] = element
        return p

    def part(self, rel, params):
        return self.fill("templates/parts/" + rel, params)

    def add_cats(self):
        rar = self.palette["rarity"]
        for cid in range(24):
            el = CAT_ELEMENTS[cid // 4]
            r = cid % 4
            p = self.base_params(el)
            p["rarity_colour"] = rar[r]["colour"]
            p["rarity_light"] = rar[r]["light"]
            p["emblem"] = self.part("emblem_%s.svg" % el, p)
            p["accessory"] = self.part("cat_acc_%s.svg" % el, p)
            p["tail_tip"] = self.part("cat_tail_%s.svg" % el, p)
            p["back"] = self.part("cat_rarity%d_back.svg" % r, p)
            p["front"] = self.part("cat_rarity%d_front.svg" % r, p)
            for frame in ("still", "0", "1", "2"):
                q = dict(p)
                q.update(self.palette["cat_frames"][frame])
                q["eyes"] = self.part("cat_eyes_%s.svg" % q["eyes"], q)
                q["mouth"] = self.part("cat_mouth_%s.svg" % q["mouth"], q)
                q["flash"] = self.part("cat_flash.svg", q) if q["flash"] else ""
                q["paw"] = self.part("cat_paw_%s.svg" % q["paw"], q)
                name = "cat/%d" % cid if frame == "still" else "cat/%d/attack/%s" % (cid, frame)
                self.add(name, self.fill("templates/cat.svg", q), "templates/cat.svg (%s)" % name)

    def add_element_family(self, template, name_fmt, elements=ELEMENTS, extra=None):
        for el in elements:
            p = self.base_params(el)
            p["emblem"] = self.part("emblem_%s.svg" % el, p)
            if extra:
                extra(el, p)
            name = name_fmt % el
            self.add(name, self.fill(template, p), "%s (%s)" % (template, name))

    def add_enemies(self):
        def feat(el, p):
            p["feature"] = self.part("enemy_%s.svg" % el, p)
            # an element may bring its own creature; the rest are slimes
            own = "enemy_body_%s.svg" % el
            has_own = os.path.exists(os.path.join(self.src, "templates", "parts", own))
            p["body"] = self.part(own if has_own else "enemy_body.svg", p)
        self.add_element_family("templates/enemy.svg", "enemy/%s", extra=feat)
        self.add_element_family("templates/boss.svg", "boss/%s", extra=feat)

    def add_bullets(self):
        def shape(el, p):
            p["shape"] = self.part("bullet_%s.svg" % el, p)
        self.add_element_family("templates/bullet.svg", "bullet/%s", extra=shape)

    def add_effects(self):
        frames = self.palette["fx_frames"]
        for fx in ["fire", "poison", "ice", "wind", "electric", "dark", "merge", "death", "clear"]:
            el = fx if fx in ELEMENTS else self.palette["fx_colours"][fx]
            for n, fr in enumerate(frames):
                p = self.base_params(el)
                p.update({k: str(v) for k, v in fr.items()})
                p["emblem"] = self.part("emblem_%s.svg" % el, p)
                p["effect"] = self.part("fx_%s.svg" % fx, p)
                text = self.fill("templates/fx.svg", p)
                self.add("fx/%s/%d" % (fx, n), text, "templates/fx.svg (%s %d)" % (fx, n))
                if n == self.palette["fx_still_frame"]:
                    self.add("fx/%s" % fx, text, "templates/fx.svg (%s)" % fx)

    def add_tables(self):
        """Families that are one template filled from a table of the palette."""
        for table, (template, name_fmt) in {
            "boxes": ("templates/box.svg", "box/%d"),
            "card_frames": ("templates/card_frame.svg", "card/frame/%d"),
            "backgrounds": ("templates/bg.svg", "bg/%d"),
            "boosts": ("templates/boost.svg", "ui/boost/%d"),
            "upgrade_cards": ("templates/upgrade_card.svg", "card/upgrade/%d"),
            "gauges": ("templates/gauge.svg", "gauge/%s/%d"),
            "rarity_badges": ("templates/rarity_badge.svg", "icon/rarity/%d"),
        }.items():
            for i, row in enumerate(self.palette[table]):
                p = dict(self.palette["common"])
                p.update(row)
                for k, v in list(p.items()):
                    if isinstance(v, str) and v.startswith("part:"):
                        p[k] = self.part(v[5:], p)
                if table == "gauges":
                    for kind in ("back", "fill"):
                        p["kind"] = kind
                        # the back's right end holds the reward's picture: keep it whole
                        p["slice"] = "24 0 56 0" if kind == "back" else "18 0 18 0"
                        p["layer"] = self.part("gauge_%s.svg" % kind, p)
                        self.add(name_fmt % (kind, i), self.fill(template, p), template)
                else:
                    self.add(name_fmt % i, self.fill(template, p), template)

    def build(self):
        self.add_plain()
        self.add_cats()
        self.add_enemies()
        self.add_bullets()
        self.add_effects()
        self.add_element_family("templates/stage.svg", "stage/%s")
        self.add_element_family("templates/stage_boss.svg", "stage/boss/%s")
        self.add_element_family("templates/element_badge.svg", "icon/element/%s")
        self.add_element_family("templates/element_mark.svg", "mark/element/%s")
        self.add_element_family("templates/bar_back.svg", "bar/back/%s")
        self.add_element_family("templates/bar_fill.svg", "bar/fill/%s")
        self.add_element_family("templates/card_outline.svg", "card/outline/%s")
        self.add_tables()
        return self.sprites


# ---- packing and drawing ----
ID_DEF = re.compile(r'\bid="([^"]+)"')


def scoped(body, prefix):
    """Gives the ids of one picture a prefix so pictures on one page cannot take each other's
    gradients or clips."""
    ids = set(ID_DEF.findall(body))
    if not ids:
        return body
    body = ID_DEF.sub(lambda m: 'id="%s%s"' % (prefix, m.group(1)), body)

    def ref(m):
        return m.group(1) + (prefix + m.group(2) if m.group(2) in ids else m.group(2)) + m.group(3)

    body = re.sub(r"(url\(#)([^)]+)(\))", ref, body)
    body = re.sub(r'((?:xlink:)?href="#)([^"]+)(")', ref, body)
    return body


def pack(sprites, width=PAGE_MAX):
    """Shelf packing, tallest first, onto shelves at most `width` wide; returns the list of pages
    as (width, height, [sprites])."""
    order = sorted(sprites, key=lambda s: (-s.h, -s.w, s.name))
    pages = []
    cur, x, y, shelf_h, used_w = [], 0, 0, 0, 0
    for s in order:
        cw, ch = s.w + 2 * PAD, s.h + 2 * PAD
        if x + cw > width:
            x, y, shelf_h = 0, y + shelf_h, 0
        if y + ch > PAGE_MAX:
            pages.append((used_w, y + shelf_h if shelf_h else y, cur))
            cur, x, y, shelf_h, used_w = [], 0, 0, 0, 0
        s.page, s.x, s.y = len(pages), x + PAD, y + PAD
        cur.append(s)
        x += cw
        shelf_h = max(shelf_h, ch)
        used_w = max(used_w, x)
    if cur:
        pages.append((used_w, y + shelf_h, cur))
    return pages


SVG_HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d">\n')


def nested(s, x, y, w, h, prefix):
    return ('<svg x="%d" y="%d" width="%d" height="%d" viewBox="%s" preserveAspectRatio="none" '
            'overflow="hidden">%s</svg>\n' % (x, y, w, h, s.view_box, scoped(s.body, prefix)))


def render(jobs, workers):
    """Runs rsvg-convert on (svg, png) pairs, a few at a time."""
    def one(job):
        svg, png = job
        r = subprocess.run(["rsvg-convert", "--format=png", "--output", png, svg],
                           capture_output=True, text=True)
        if r.returncode != 0 or not os.path.exists(png):
            raise ArtError("rsvg-convert failed on %s: %s" % (svg, r.stderr.strip()))
    with ThreadPoolExecutor(max_workers=workers) as ex:
        list(ex.map(one, jobs))


# ---- pages grouped by use ----
# Each picture goes to the group of the first rule its name matches; a group is packed onto pages
# of its own, each sized to what it holds. A page's "load" tells the game when to decode it:
#   first  - the title's first frame draws it: decoded at once, while the window is being made;
#   behind - the main screen draws it soon after: decoded behind the title;
#   demand - decoded only when one of its pictures is first drawn.
# "free" marks pages the game may let go once they are no longer drawn (logos after the title, a
# background no longer chosen); they are decoded again if drawn again.
MAIN_UI = ("summon|finger|settings|boost/\\d+|collection|shop|dot|chapter|background|aim|white")
GROUPS = [
    (r"bg/0$", "bg0", "first", True),
    (r"bg/(\d+)$", "bg{0}", "demand", True),
    (r"logo/default$", "logo-default", "first", True),
    (r"logo/(\w+)$", "logo-{0}", "demand", True),
    (r"ui/gauge_(back|fill)$", "title", "first", False),
    (r"(road|slot|stage|gauge|bar|enemy|bullet|mark)/", "main", "behind", False),
    (r"icon/(cash|star|dia)$", "main", "behind", False),
    (r"ui/(%s)$" % MAIN_UI, "main", "behind", False),
    (r"cat/\d+$", "cats", "behind", False),
    (r"cat/(\d+)/attack/", "cat-attack-{element}", "demand", False),
    (r"fx/(%s)(/|$)" % "|".join(CAT_ELEMENTS), "fx-{0}", "demand", False),
    (r"fx/", "fx-common", "demand", False),
    (r"boss/", "bosses", "demand", False),
    (r"(card|icon/element|icon/rarity)/", "cards", "demand", False),
    (r"(box|ufo|promo)(/|$)", "shop", "demand", False),
    (r"(ui|icon)/", "panels", "demand", False),
]
LOAD_ORDER = {"first": 0, "behind": 1, "demand": 2}


def rule_of(name):
    """(rule number, group, load, free) of a picture; pictures no rule names go to "misc", decoded
    on demand."""
    for n, (pattern, group, load, free) in enumerate(GROUPS):
        m = re.match(pattern, name)
        if m:
            element = ""
            if "{element}" in group:
                element = CAT_ELEMENTS[int(m.group(1)) // 4]
            return n, group.format(*m.groups(), element=element), load, free
    return len(GROUPS), "misc", "demand", False


def group_of(name):
    """(group, load, free) of a picture."""
    return rule_of(name)[1:]


def pack_tight(sprites):
    """The packing of the fewest pages and, among those, the least pixels: shelves of every width
    from the widest picture up to a full page are tried."""
    widest = max(s.w for s in sprites) + 2 * PAD
    best = None
    for width in sorted(set(list(range(widest, PAGE_MAX, 32)) + [PAGE_MAX])):
        pages = pack(sprites, width)
        cost = (len(pages), sum(w * h for w, h, _ in pages))
        if best is None or cost < best[0]:
            best = (cost, width)
    return pack(sprites, best[1])


def grouped_pages(sprites):
    """Pages as (file, load, free, width, height, members), in load order; a group too large for
    one page spills onto "<group>-<n>" pages."""
    groups = {}
    for s in sprites.values():
        rule, g, load, free = rule_of(s.name)
        groups.setdefault(g, (load, free, [], rule))[2].append(s)
    out = []
    # By load, then by the rules' order (then by name, for the groups one rule makes).
    order = sorted(groups.items(), key=lambda kv: (LOAD_ORDER[kv[1][0]], kv[1][3], kv[0]))
    for g, (load, free, members, _) in order:
        packed = pack_tight(members)
        for k, (w, h, on_page) in enumerate(packed):
            name = g if len(packed) == 1 else "%s-%d" % (g, k)
            out.append((name + ".png", load, free, w, h, on_page))
    return out


def write_atlas(sprites, out, workers, work=None):
    work = work or os.path.join(out, "src")  # the page SVGs; kept for looking into a page
    os.makedirs(work, exist_ok=True)
    os.makedirs(out, exist_ok=True)
    stale = os.path.join(out, "atlas.json")
    if os.path.exists(stale):
        os.remove(stale)  # until the new pages are drawn, there is no finished atlas
    pages = grouped_pages(sprites)
    jobs, entries = [], []
    for i, (file, load, free, w, h, members) in enumerate(pages):
        svg = os.path.join(work, file[:-4] + ".svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(SVG_HEAD % (w, h, w, h))
            for n, s in enumerate(members):
                s.page = i
                f.write(nested(s, s.x, s.y, s.w, s.h, "p%ds%d_" % (i, n)))
            f.write("</svg>\n")
        entry = {"file": file, "w": w, "h": h, "load": load}
        if free:
            entry["free"] = True
        entries.append(entry)
        jobs.append((svg, os.path.join(out, file)))
    render(jobs, workers)
    index = {"pages": entries, "sprites": {}}
    for s in sorted(sprites.values(), key=lambda s: s.name):
        entry = {"page": s.page, "x": s.x, "y": s.y, "w": s.w, "h": s.h}
        if s.slice:
            entry["slice"] = s.slice
        index["sprites"][s.name] = entry
    tmp = os.path.join(out, "atlas.json.tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(index, f, indent=1, sort_keys=True)
    os.replace(tmp, os.path.join(out, "atlas.json"))  # written last: it marks a finished atlas
    # Pages left over from an earlier atlas would only confuse a reader of the folder.
    names = {e["file"] for e in entries}
    for fn in os.listdir(out):
        if fn.endswith(".png") and fn not in names:
            os.remove(os.path.join(out, fn))
    for fn in os.listdir(work):
        if fn.endswith(".svg") and fn[:-4] + ".png" not in names:
            os.remove(os.path.join(work, fn))
    return len(pages)


def write_contact(sprites, png, workers):
    """Every picture in a labelled grid on a checkered ground, cells of 140 px."""
    cell, cols = 140, 16
    items = sorted(sprites.values(), key=lambda s: s.name)
    rows = (len(items) + cols - 1) // cols
    w, h = cols * cell, rows * (cell + 18)
    parts = [SVG_HEAD % (w, h, w, h),
             '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#cfd8dc"/><rect width="8" height="8" fill="#eceff1"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#eceff1"/></pattern></defs>',
             '<rect width="%d" height="%d" fill="url(#chk)"/>' % (w, h)]
    for n, s in enumerate(items):
        cx, cy = (n % cols) * cell, (n // cols) * (cell + 18)
        k = min((cell - 8) / s.w, (cell - 8) / s.h)
        sw, sh = s.w * k, s.h * k
        parts.append(nested(s, cx + (cell - sw) / 2, cy + 4 + (cell - 8 - sh) / 2, sw, sh, "c%d_" % n))
        parts.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="11" text-anchor="middle" '
                     'fill="#263238">%s</text>' % (cx + cell / 2, cy + cell + 12, s.name))
    parts.append("</svg>\n")
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "contact.svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write("".join(parts))
        render([(svg, png)], workers)


ICON_PICTURE = "cat/2"  # the fire cat with its crown: reads as the game's face down to 16 px


def write_icons(sprites, out, sizes, workers):
    """The program's icon: a cat of the game on a rounded tile, as icon.svg and one PNG per size
    (<size>.png) for the desktop's icon theme."""
    if ICON_PICTURE not in sprites:
        raise ArtError("the icon's picture %s is missing" % ICON_PICTURE)
    os.makedirs(out, exist_ok=True)
    s = sprites[ICON_PICTURE]
    side = 512
    parts = [SVG_HEAD % (side, side, side, side),
             '<defs><linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#fff4ae"/><stop offset="1" stop-color="#ffd166"/>'
             '</linearGradient></defs>',
             '<rect x="16" y="16" width="480" height="480" rx="112" fill="url(#tile)" '
             'stroke="#3b2a3f" stroke-width="20"/>',
             nested(s, 36, 40, 440, 440, "icon_"),
             "</svg>\n"]
    svg = os.path.join(out, "icon.svg")
    with open(svg, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    jobs = []
    for size in sizes:
        png = os.path.join(out, "%d.png" % size)
        jobs.append((svg, png, size))

    def one(job):
        src, png, size = job
        r = subprocess.run(["rsvg-convert", "--format=png", "--width", str(size), "--height", str(size),
                            "--output", png, src], capture_output=True, text=True)
        if r.returncode != 0 or not os.path.exists(png):
            raise ArtError("rsvg-convert failed on %s at %d px: %s" % (src, size, r.stderr.strip()))
    with ThreadPoolExecutor(max_workers=workers) as ex:
        list(ex.map(one, jobs))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--src", required=True, help="assets/art")
    ap.add_argument("--out", help="atlas output folder")
    ap.add_argument("--work", help="folder for the page SVGs (default: <out>/src)")
    ap.add_argument("--contact", help="also draw a contact sheet PNG here")
    ap.add_argument("--icons", help="also draw the program's icon into this folder")
    ap.add_argument("--icon-sizes", default="16,32,48,64,128,256",
                    help="the icon PNGs' sizes in pixels, comma-separated")
    ap.add_argument("--only", help="contact sheet of the pictures whose name starts so")
    ap.add_argument("--jobs", type=int, default=2)
    a = ap.parse_args()
    try:
        sprites = Art(a.src).build()
        if a.out:
            n = write_atlas(sprites, a.out, a.jobs, a.work)
            print("atlas: %d pictures on %d pages" % (len(sprites), n))
        if a.icons:
            sizes = [int(v) for v in a.icon_sizes.split(",")]
            if any(not 8 <= v <= 1024 for v in sizes):
                raise ArtError("icon sizes must be 8..1024 px: %s" % a.icon_sizes)
            write_icons(sprites, a.icons, sizes, a.jobs)
        if a.contact:
            if a.only:
                sprites = {k: v for k, v in sprites.items() if k.startswith(a.only)}
            write_contact(sprites, a.contact, a.jobs)
    except (ArtError, OSError, json.JSONDecodeError) as e:
        print("build_art: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
