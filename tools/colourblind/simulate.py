#!/usr/bin/python3
"""Shows a picture as a colour-blind player sees it.

    simulate.py IN.png OUT.png [--kind deuteranopia|protanopia|tritanopia|grey]
    simulate.py IN.png --all OUT_PREFIX     writes OUT_PREFIX-deuteranopia.png, -protanopia.png, ...

The simulation is the full-severity matrix of Machado, Oliveira and Fernandes (2009), applied to
linear RGB; "grey" keeps only the luminance, which is what is left when no colour is told apart.
Needs Pillow (Debian: python3-pil).
"""
import argparse
import sys

from PIL import Image

# Full-severity matrices (Machado et al. 2009), rows give R', G', B' from linear R, G, B.
MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779),
                   (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
    "grey": ((0.2126, 0.7152, 0.0722),) * 3,
}


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(max(c, 0.0), 1.0)
    c = 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(c * 255))


def simulate(img, kind):
    m = MATRICES[kind]
    lin = [to_linear(float(v)) for v in range(256)]
    rgba = img.convert("RGBA")
    # One lookup per distinct colour: screenshots have few enough for this to be quick.
    cache = {}
    out = []
    for px in rgba.getdata():
        rgb = px[:3]
        got = cache.get(rgb)
        if got is None:
            r, g, b = lin[rgb[0]], lin[rgb[1]], lin[rgb[2]]
            got = tuple(to_srgb(row[0] * r + row[1] * g + row[2] * b) for row in m)
            cache[rgb] = got
        out.append(got + (px[3],))
    res = Image.new("RGBA", rgba.size)
    res.putdata(out)
    return res


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("input")
    ap.add_argument("output", nargs="?")
    ap.add_argument("--kind", choices=sorted(MATRICES), default="deuteranopia")
    ap.add_argument("--all", metavar="OUT_PREFIX", help="write every kind, OUT_PREFIX-<kind>.png")
    args = ap.parse_args(argv)
    try:
        img = Image.open(args.input)
        img.load()
    except (OSError, ValueError) as e:
        print("simulate.py: cannot read %s: %s" % (args.input, e), file=sys.stderr)
        return 1
    if args.all:
        for kind in sorted(MATRICES):
            simulate(img, kind).save("%s-%s.png" % (args.all, kind))
        return 0
    if not args.output:
        ap.error("give OUT.png or --all OUT_PREFIX")
    simulate(img, args.kind).save(args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
