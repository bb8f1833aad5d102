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


if __name__ == "__main__":
    unittest.main()
