#!/usr/bin/env python3
"""Fails when a file of src/game includes a header of a folder higher in the subsystem order.

The order (lowest first) is the one src/game/README.md explains. A file may include headers of its own
folder and of folders below it. The hub files (the game manager's source and the InGame scene) build
every subsystem and sit above them all. There are no exceptions: where a lower folder must tell a
higher one something, it takes a callback or a small interface that the hub fills.
"""
import pathlib
import re
import sys

ORDER = [
    "core", "localisation", "audio", "ui", "combat", "board", "collection", "shop", "stages",
    "promo", "ads", "boosts", "tutorial", "title", "devtools",
]
LEVEL = {name: i for i, name in enumerate(ORDER)}
HUB_LEVEL = len(ORDER)

# Files above every subsystem: they build and wire the subsystems.
HUB_FILES = {
    "core/GameManager.cpp",
    "core/GameManager.Buttons.cpp",
    "core/InGameScene.cpp",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([a-z]+)/([^"]+)"')


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent / "src" / "game"
    errors = []
    for f in sorted(root.rglob("*")):
        if f.suffix not in (".h", ".cpp"):
            continue
        rel = f.relative_to(root).as_posix()
        folder = rel.split("/")[0]
        if folder not in LEVEL:
            errors.append(f"{rel}: folder '{folder}' has no place in the subsystem order")
            continue
        level = HUB_LEVEL if rel in HUB_FILES else LEVEL[folder]
        for n, line in enumerate(f.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target_folder, header = m.group(1), m.group(2)
            target = f"{target_folder}/{header}"
            if target_folder not in LEVEL:
                errors.append(f"{rel}:{n}: includes '{target}' from an unknown folder")
                continue
            if LEVEL[target_folder] <= level:
                continue
            errors.append(f"{rel}:{n}: includes {target}, which is above {folder} in the order")
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"{len(errors)} include(s) against the subsystem order", file=sys.stderr)
        return 1
    print("subsystem order kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
