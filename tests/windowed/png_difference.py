#!/usr/bin/env python3
"""Prints how much two PNGs of one size differ: the mean absolute difference
of their RGB channels (0..255), over the whole picture or, given X0 Y0 X1 Y1
in pixels from the top-left, over that box."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_reader import read_png  # noqa: E402

w, h, ca, a = read_png(sys.argv[1])
w2, h2, cb, b = read_png(sys.argv[2])
if (w, h) != (w2, h2):
    sys.exit("the pictures differ in size")
x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else (0, 0, w, h)
total, count = 0, 0
for y in range(max(y0, 0), min(y1, h)):
    for x in range(max(x0, 0), min(x1, w)):
        for c in range(3):
            total += abs(a[y][x * ca + c] - b[y][x * cb + c])
            count += 1
print(round(total / max(count, 1), 1))
