#!/usr/bin/python3
"""Tests of the art build tool: broken sources are reported and leave no atlas, pictures on one
page keep their own gradients, and packing keeps every sprite on a page without overlaps."""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TOOL = os.path.join(ROOT, "tools", "assets", "build_art.py")
ART = os.path.join(ROOT, "assets", "art")
sys.path.insert(0, os.path.dirname(TOOL))
import build_art  # noqa: E402


class BrokenSources(unittest.TestCase):
    def build(self, change):
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "art")
            shutil.copytree(ART, src)
            change(src)
            out = os.path.join(tmp, "atlas")
            r = subprocess.run([sys.executable, TOOL, "--src", src, "--out", out],
                               capture_output=True, text=True)
            return r, os.path.exists(os.path.join(out, "atlas.json"))

    def test_each_mistake_fails_the_build_and_names_the_file(self):
        def write(rel, text):
            def change(src):
                path = os.path.join(src, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            return change

        def append(rel, text):
            def change(src):
                with open(os.path.join(src, rel), "a", encoding="utf-8") as f:
                    f.write(text)
            return change

        def drop_element(src):
            import json
            p = os.path.join(src, "palette.json")
            with open(p, encoding="utf-8") as f:
                data = json.load(f)
            del data["elements"]["ice"]
            with open(p, "w", encoding="utf-8") as f:
                json.dump(data, f)

        cases = [
            ("no size", write("ui/odd.svg", '<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>'),
             "ui/odd.svg"),
            ("too big", write("ui/huge.svg", '<svg width="3000" height="10"></svg>'), "ui/huge.svg"),
            ("not svg", write("ui/text.svg", "hello"), "ui/text.svg"),
            ("unknown parameter", append("templates/parts/emblem_fire.svg", "<g fill='${nope}'/>"),
             "${nope}"),
            ("palette gap", drop_element, "ice"),
            ("slice leaves no middle",
             write("ui/s.svg", '<svg width="10" height="10" data-slice="6 0 6 0"></svg>'), "ui/s.svg"),
            ("name twice", write("cat/3.svg", '<svg width="8" height="8"></svg>'), "cat/3"),
        ]
        for label, change, mention in cases:
            with self.subTest(label):
                r, atlas = self.build(change)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertIn(mention, r.stderr)
                self.assertFalse(atlas, "a failed build must not leave an atlas behind")


class Scoping(unittest.TestCase):
    def test_ids_and_references_get_the_picture_prefix(self):
        body = ('<defs><linearGradient id="g"/></defs><rect fill="url(#g)"/>'
                '<use href="#g"/><use xlink:href="#g"/><rect fill="url(#other)"/>')
        out = build_art.scoped(body, "p0s7_")
        self.assertIn('id="p0s7_g"', out)
        self.assertEqual(out.count("url(#p0s7_g)"), 1)
        self.assertIn('href="#p0s7_g"', out)
        self.assertIn('xlink:href="#p0s7_g"', out)
        # A reference to something the picture does not define is left as written.
        self.assertIn("url(#other)", out)


class Packing(unittest.TestCase):
    def sprites(self, sizes):
        return [build_art.Sprite("s%d" % i, w, h, "0 0 1 1", "") for i, (w, h) in enumerate(sizes)]

    def check(self, sprites):
        pages = build_art.pack(sprites)
        pad = build_art.PAD
        for w, h, members in pages:
            self.assertLessEqual(w, build_art.PAGE_MAX)
            self.assertLessEqual(h, build_art.PAGE_MAX)
            for s in members:
                self.assertGreaterEqual(min(s.x, s.y), pad)
                self.assertLessEqual(s.x + s.w + pad, w)
                self.assertLessEqual(s.y + s.h + pad, h)
            for i, a in enumerate(members):
                for b in members[i + 1:]:
                    apart = (a.x + a.w + 2 * pad <= b.x or b.x + b.w + 2 * pad <= a.x or
                             a.y + a.h + 2 * pad <= b.y or b.y + b.h + 2 * pad <= a.y)
                    self.assertTrue(apart, "%s and %s overlap" % (a.name, b.name))
        self.assertEqual(sum(len(m) for _, _, m in pages), len(sprites))
        return pages

    def test_many_sizes_spill_onto_further_pages(self):
        rnd = random.Random(7)
        pages = self.check(self.sprites([(rnd.randint(8, 400), rnd.randint(8, 400)) for _ in range(300)]))
        self.assertGreater(len(pages), 1)

    def test_largest_picture_fills_a_page_alone(self):
        big = build_art.PAGE_MAX - 2 * build_art.PAD
        pages = self.check(self.sprites([(big, big), (64, 64), (big, 100)]))
        self.assertEqual(len(pages), 2)
        self.assertEqual([s.name for s in pages[0][2]], ["s0"])


class Grouping(unittest.TestCase):
    def test_pictures_go_to_the_group_of_when_they_are_drawn(self):
        cases = [
            ("bg/0", ("bg0", "first", True)),
            ("bg/3", ("bg3", "demand", True)),
            ("logo/default", ("logo-default", "first", True)),
            ("logo/ko", ("logo-ko", "demand", True)),
            ("ui/gauge_fill", ("title", "first", False)),
            ("road/segment", ("main", "behind", False)),
            ("ui/boost/2", ("main", "behind", False)),
            ("ui/panel", ("panels", "demand", False)),
            ("cat/7", ("cats", "behind", False)),
            ("cat/7/attack/1", ("cat-attack-poison", "demand", False)),  # kind 7 is the second element's
            ("cat/23/attack/0", ("cat-attack-dark", "demand", False)),
            ("fx/ice/2", ("fx-ice", "demand", False)),
            ("fx/ice", ("fx-ice", "demand", False)),
            ("fx/merge/0", ("fx-common", "demand", False)),
            ("icon/element/fire", ("cards", "demand", False)),
            ("something/new", ("misc", "demand", False)),
        ]
        for name, want in cases:
            self.assertEqual(build_art.group_of(name), want, name)

    def test_groups_keep_to_their_own_pages_in_load_order(self):
        big = build_art.PAGE_MAX - 2 * build_art.PAD
        sprites = {n: build_art.Sprite(n, w, h, "0 0 1 1", "") for n, w, h in [
            ("ui/panel", 64, 64), ("cat/0", 160, 160), ("bg/0", big, big), ("bg/1", 100, 100),
            ("misc/a", big, big), ("misc/b", big, 100), ("ui/summon", 64, 64)]}
        pages = build_art.grouped_pages(sprites)
        files = [p[0] for p in pages]
        self.assertEqual(files[:3], ["bg0.png", "main.png", "cats.png"], "first, then behind, then the rest")
        self.assertIn("misc-0.png", files)  # a group too large for one page spills
        self.assertIn("misc-1.png", files)
        for file, load, free, w, h, members in pages:
            groups = {build_art.group_of(s.name)[0] for s in members}
            self.assertEqual(len(groups), 1, file)
            self.assertTrue(file.startswith(groups.pop()), file)
            # sized to what it holds
            self.assertEqual(w, max(s.x + s.w for s in members) + build_art.PAD, file)
            self.assertEqual(h, max(s.y + s.h for s in members) + build_art.PAD, file)


if __name__ == "__main__":
    unittest.main()
