#!/usr/bin/env python3
"""Writes the desktop icon assets/Icon/riflerange.png (256 x 256): a target board under a scope's crosshair.
Standard library only; the same file byte for byte on every run.

    python3 tools/gen_icon.py           # writes the icon
    python3 tools/gen_icon.py --check   # exit 1 when the committed icon is out of date
"""

import math
import os
import struct
import sys
import zlib

SIZE = 256
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Icon", "riflerange.png")

# ring colours from the outside in, as on the range's round boards
RINGS = [(1.0, (245, 245, 240)), (0.8, (30, 30, 34)), (0.6, (40, 110, 210)), (0.4, (215, 45, 40)),
         (0.2, (250, 200, 40))]


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    r = math.hypot(x - cx, y - cy) / (SIZE * 0.46)
    if r > 1.0:
        # soft edge of the round icon
        edge = max(0.0, 1.0 - (r - 1.0) * SIZE * 0.46)
        return (30, 30, 34, int(255 * edge)) if edge > 0 else (0, 0, 0, 0)
    colour = RINGS[0][1]
    for radius, c in RINGS:
        if r <= radius:
            colour = c
    # the crosshair: two thin dark lines with a gap in the middle
    on_line = (abs(x - cx) < 3 or abs(y - cy) < 3) and math.hypot(x - cx, y - cy) > SIZE * 0.06
    if on_line:
        colour = (10, 10, 12)
    return colour + (255,)


def png():
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) + chunk(b"IEND", b"")


def main():
    data = png()
    try:
        with open(OUT, "rb") as fh:
            same = fh.read() == data
    except OSError:
        same = False
    if "--check" in sys.argv[1:]:
        if not same:
            print("out of date: assets/Icon/riflerange.png")
        return 0 if same else 1
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as fh:
        fh.write(data)
    print("wrote assets/Icon/riflerange.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
