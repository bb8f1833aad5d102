#!/usr/bin/python3
"""Cuts one font family out of the CJK collection, keeping only the glyphs its languages' text
tables use (plus ASCII and the characters the game prints itself), and can check that every
string of a text table is covered by its family's font."""

import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def load_families(path=None):
    with open(path or os.path.join(HERE, "font_families.json"), encoding="utf-8") as f:
        return json.load(f)


def table_strings(path):
    """Every string of one text table (a JSON object of category → list of strings)."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    if not isinstance(data, dict):
        raise ValueError("%s: a text table must be a JSON object" % path)
    out = []
    for key, rows in data.items():
        if not isinstance(rows, list):
            raise ValueError("%s: category '%s' must be a list" % (path, key))
        for i, s in enumerate(rows):
            if not isinstance(s, str):
                raise ValueError("%s: '%s' row %d is not a string" % (path, key, i))
            out.append(((key, i), s))
    return out


def family_characters(family, text_dir, families):
    """The characters a family must draw: its languages' tables, the language names shown in the
    settings, printable ASCII and the symbols and suffix letters the game writes itself."""
    chars = set(chr(c) for c in range(0x20, 0x7f))
    chars |= set(families["every_family"]) | set(families["suffix_letters"])
    for lang, fam in families["languages"].items():
        if fam != family:
            continue
        path = os.path.join(text_dir, lang + ".json")
        if os.path.exists(path):
            for _, s in table_strings(path):
                chars |= set(s)
    # Line breaks and tabs are layout, not glyphs.
    return sorted(c for c in chars if c not in "\n\r\t")


def subset(font, face, chars, out):
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as t:
        t.write("".join(chars))
        text_file = t.name
    try:
        tmp = out + ".tmp"
        cmd = [sys.executable, "-m", "fontTools.subset", font, "--font-number=%d" % face,
               "--text-file=" + text_file, "--output-file=" + tmp, "--layout-features=*",
               "--name-IDs=*", "--notdef-outline", "--no-hinting"]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0 or not os.path.exists(tmp):
            raise RuntimeError("subsetting face %d of %s failed: %s" % (face, font, r.stderr.strip()))
        os.replace(tmp, out)
    finally:
        os.unlink(text_file)


def missing_glyphs(font_path, text_dir, families, languages=None):
    """(language, category, row, character) for every table character the family's font lacks."""
    from fontTools.ttLib import TTFont
    cmaps = {}
    problems = []
    for lang, fam in sorted(families["languages"].items()):
        if languages and lang not in languages:
            continue
        path = os.path.join(text_dir, lang + ".json")
        if fam not in cmaps:
            cmaps[fam] = TTFont(os.path.join(font_path, fam + ".otf")).getBestCmap()
        for (key, row), s in table_strings(path):
            for c in s:
                if c not in "\n\r\t" and ord(c) not in cmaps[fam]:
                    problems.append((lang, key, row, c))
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--family", required=True)
    ap.add_argument("--text", required=True, help="folder of the text tables")
    ap.add_argument("--font", required=True, help="the CJK font collection (.ttc)")
    ap.add_argument("--out", required=True, help="output folder")
    a = ap.parse_args()
    families = load_families()
    if a.family not in families["families"]:
        print("subset_fonts: unknown family %s" % a.family, file=sys.stderr)
        return 1
    try:
        chars = family_characters(a.family, a.text, families)
        os.makedirs(a.out, exist_ok=True)
        subset(a.font, families["families"][a.family]["face"], chars,
               os.path.join(a.out, a.family + ".otf"))
    except (OSError, ValueError, RuntimeError, json.JSONDecodeError) as e:
        print("subset_fonts: error: %s" % e, file=sys.stderr)
        return 1
    print("subset_fonts: %s.otf with %d characters" % (a.family, len(chars)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
