#!/usr/bin/python3
"""Draws every sprite and texture picture of the game into assets/Graphics/ and lists them in names.txt.

Usage: tools/pictures/generate.py [--out DIR] [--only PREFIX] [--sheet FILE.png]
Deterministic: no randomness without a fixed seed, no timestamps in the PNG files.
"""

import argparse
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image  # noqa: E402  (Debian: python3-pil)

import registry  # noqa: E402

# Each module registers its pictures when imported.
for _module in ("ui", "items", "flags", "scenes", "textures"):
    importlib.import_module(_module)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OWNED = ("Graphics/Sprite", "Graphics/Texture", "Graphics/MapLobbyBackground")


def save_png(im, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # No pnginfo: Pillow then writes no time or text chunks, so the bytes depend only on the pixels.
    im.save(path, "PNG", optimize=True)


def contact_sheet(images, path, cell=136, cols=12):
    rows = (len(images) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * cell), (96, 104, 120, 255))
    for i, (_, im) in enumerate(images):
        im = im.copy()
        im.thumbnail((cell - 8, cell - 8), Image.LANCZOS)
        x = (i % cols) * cell + (cell - im.width) // 2
        y = (i // cols) * cell + (cell - im.height) // 2
        sheet.alpha_composite(im, (x, y))
    sheet.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--only", default="", help="draw only resource paths starting with this (no clean-up)")
    ap.add_argument("--sheet", default="", help="also write a contact sheet of the drawn pictures")
    args = ap.parse_args()

    paths = sorted(p for p in registry.PICTURES if p.startswith(args.only))
    drawn = []
    for path in paths:
        im = registry.PICTURES[path]()
        save_png(im, os.path.join(args.out, path + ".png"))
        drawn.append((path, im))

    if not args.only:
        wanted = {os.path.join(args.out, p + ".png") for p in paths}
        for folder in OWNED:
            base = os.path.join(args.out, folder)
            for dirpath, _, files in os.walk(base):
                for f in files:
                    full = os.path.join(dirpath, f)
                    if full not in wanted:
                        os.remove(full)
        with open(os.path.join(HERE, "names.txt"), "w", encoding="utf-8", newline="\n") as out:
            for p in paths:
                out.write(p + "\n")

    if args.sheet:
        contact_sheet(drawn, args.sheet)
    print("drew %d pictures" % len(drawn))


if __name__ == "__main__":
    main()
