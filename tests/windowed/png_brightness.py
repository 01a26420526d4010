#!/usr/bin/env python3
"""Prints the mean brightness (0..255) of an 8-bit RGB or RGBA PNG, over the
whole picture or, given X0 Y0 X1 Y1 in pixels from the top-left, over that box."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import read_png  # noqa: E402


width, height, channels, rows = read_png(sys.argv[1])
x0, y0, x1, y1 = (int(v) for v in sys.argv[2:6]) if len(sys.argv) >= 6 else (0, 0, width, height)
total, count = 0, 0
for y in range(max(y0, 0), min(y1, height)):
    line = rows[y]
    for x in range(max(x0, 0), min(x1, width)):
        i = x * channels
        total += line[i] + line[i + 1] + line[i + 2]
        count += 3
print(round(total / max(count, 1)))
