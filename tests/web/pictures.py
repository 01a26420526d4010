"""Pixel checks on screenshots: is anything drawn, where is a colour, how much
did the picture change."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windowed"))
from png_reader import read_png  # noqa: E402


class Picture:
    def __init__(self, png_bytes):
        with tempfile.NamedTemporaryFile(suffix=".png") as f:
            f.write(png_bytes)
            f.flush()
            self.width, self.height, self.channels, self.rows = read_png(f.name)

    def pixels(self, box=(0.0, 0.0, 1.0, 1.0)):
        """RGB of every pixel in a box given in fractions of the picture (x0, y0, x1, y1, top-down)."""
        x0, x1 = int(box[0] * self.width), int(box[2] * self.width)
        y0, y1 = int(box[1] * self.height), int(box[3] * self.height)
        c = self.channels
        for y in range(y0, y1):
            row = self.rows[y]
            for x in range(x0, x1):
                yield row[x * c], row[x * c + 1], row[x * c + 2]

    def drawn(self):
        """Why the picture looks blank, or None when it shows a real scene: many
        colours, none of them covering nearly everything."""
        counts = {}
        total = 0
        for r, g, b in self.pixels():
            key = (r >> 4, g >> 4, b >> 4)
            counts[key] = counts.get(key, 0) + 1
            total += 1
        biggest = max(counts.values()) / total
        if len(counts) < 24:
            return f"only {len(counts)} colours"
        if biggest > 0.85:
            return f"one colour covers {biggest:.0%} of it"
        return None

    def share_near(self, colour, box, tolerance=40):
        """The share of a box's pixels within `tolerance` of an RGB colour on every channel."""
        near = total = 0
        for pixel in self.pixels(box):
            total += 1
            if all(abs(p - q) <= tolerance for p, q in zip(pixel, colour)):
                near += 1
        return near / max(total, 1)

    def largest_local_change(self, other, tiles=16):
        """The mean absolute RGB difference of the tile (of tiles x tiles) that changed most: a
        ticking clock or one running fighter shows here while the rest stands still."""
        if (self.width, self.height) != (other.width, other.height):
            return 255.0
        largest = 0.0
        for ty in range(tiles):
            for tx in range(tiles):
                box = (tx / tiles, ty / tiles, (tx + 1) / tiles, (ty + 1) / tiles)
                total = count = 0
                for a, b in zip(self.pixels(box), other.pixels(box)):
                    total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
                    count += 3
                largest = max(largest, total / max(count, 1))
        return largest

    def difference(self, other):
        """Mean absolute difference of the RGB channels, 0..255, of two pictures of one size."""
        if (self.width, self.height) != (other.width, other.height):
            return 255.0
        total = count = 0
        for a, b in zip(self.pixels(), other.pixels()):
            total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
            count += 3
        return total / max(count, 1)


def save(png_bytes, folder, name):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(png_bytes)

