"""Draws the home-screen icons from the loading screen's own look: its
night-purple ground, glow and rays, the white stick-man with his sword and
the meat around him, in the colours of content/UI/LoadingView.json. Everything stays inside the
middle 80%, so a launcher's round mask never cuts the picture.

draw_icon.py LOADING_VIEW_JSON OUT_DIR  -> OUT_DIR/icon-192.png, icon-512.png
"""
import json
import math
import struct
import sys
import zlib


def colours(view_file):
    """Colours of the loading view's parts by name, as (r, g, b, a) in 0..1."""
    found = {}

    def walk(node):
        for component in node.get("components", []):
            if "color" in component and node.get("name") not in found:
                text = component["color"].lstrip("#")
                channels = [int(text[i:i + 2], 16) / 255 for i in range(0, len(text), 2)]
                found[node["name"]] = tuple(channels + [1.0] * (4 - len(channels)))
        for child in node.get("children", []):
            walk(child)

    with open(view_file) as f:
        walk(json.load(f))
    return found


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[0.0, 0.0, 0.0] for _ in range(size * size)]

    def fill(self, shade):
        """shade(x, y) -> (r, g, b) for every pixel, in units of the icon's side."""
        n = self.size
        for j in range(n):
            for i in range(n):
                self.pixels[j * n + i] = list(shade((i + 0.5) / n, (j + 0.5) / n))

    def blend(self, box, distance, colour):
        """Lays `colour` where distance(x, y) < 0 (icon units), edges smoothed over one pixel."""
        n = self.size
        x0, y0, x1, y1 = (max(0, min(n, int(v * n) + d)) for v, d in zip(box, (-1, -1, 2, 2)))
        r, g, b, a = colour
        for j in range(y0, y1):
            for i in range(x0, x1):
                d = distance((i + 0.5) / n, (j + 0.5) / n) * n
                cover = a * max(0.0, min(1.0, 0.5 - d))
                if cover <= 0.0:
                    continue
                p = self.pixels[j * n + i]
                p[0] += (r - p[0]) * cover
                p[1] += (g - p[1]) * cover
                p[2] += (b - p[2]) * cover

    def disc(self, cx, cy, radius, colour, squash=1.0):
        self.blend((cx - radius, cy - radius * squash, cx + radius, cy + radius * squash),
                   lambda x, y: math.hypot(x - cx, (y - cy) / squash) - radius, colour)

    def stroke(self, ax, ay, bx, by, width, colour):
        h = width / 2
        self.blend((min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h),
                   lambda x, y: segment_distance(x, y, ax, ay, bx, by) - h, colour)

    def write_png(self, path):
        n = self.size
        rows = b"".join(
            b"\x00" + bytes(max(0, min(255, round(c * 255))) for i in range(n) for c in self.pixels[j * n + i])
            for j in range(n))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def draw(size, c):
    canvas = Canvas(size)
    ground, glow, rays = c["Background"], c["BackGlow"], c["Rays"]

    def backdrop(x, y):
        distance = math.hypot(x - 0.5, y - 0.45)
        lit = glow[3] * max(0.0, 1.0 - distance / 0.62)
        if int((math.atan2(y - 0.45, x - 0.5) + math.pi) / (math.pi / 8)) % 2 == 0:
            lit += rays[3] * 2.0
        return tuple(ground[k] + (glow[k] - ground[k]) * lit for k in range(3))

    canvas.fill(backdrop)
    white = (1.0, 1.0, 1.0, 1.0)
    canvas.disc(0.5, 0.81, 0.17, c["Hero Shadow"], squash=0.22)
    for name, (x, y, r) in (("Meat A", (0.22, 0.57, 0.045)), ("Meat B", (0.27, 0.27, 0.026)),
                            ("Meat C", (0.77, 0.67, 0.038)), ("Meat D", (0.81, 0.42, 0.028))):
        canvas.disc(x, y, r, c[name])
    limb = 0.05
    canvas.stroke(0.655, 0.43, 0.77, 0.21, 0.028, (0.93, 0.95, 1.0, 1.0))  # the blade
    canvas.stroke(0.5, 0.40, 0.5, 0.62, limb, white)  # body
    canvas.stroke(0.5, 0.62, 0.41, 0.80, limb, white)
    canvas.stroke(0.5, 0.62, 0.59, 0.80, limb, white)
    canvas.stroke(0.5, 0.47, 0.39, 0.57, limb, white)
    canvas.stroke(0.5, 0.47, 0.65, 0.43, limb, white)
    canvas.stroke(0.62, 0.39, 0.70, 0.47, 0.03, c["Meat C"])  # the guard
    canvas.disc(0.5, 0.31, 0.085, white)  # head
    return canvas


def main():
    view_file, out = sys.argv[1], sys.argv[2]
    found = colours(view_file)
    for size in (192, 512):
        draw(size, found).write_png(f"{out}/icon-{size}.png")


if __name__ == "__main__":
    main()
