#!/usr/bin/env python3
"""Draws the interface pictures (stars, hand, hint arrows) as PNG files beside this script.

Shapes are signed distance functions with a one-pixel soft edge, so the art stays crisp at any size the
interface scales it to. Run it again after changing a shape: python3 make_sprites.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) floats in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, round(c * 255))) for c in (r, g, b, a))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


def coverage(d):
    """Share of a pixel inside a shape whose signed distance (pixels, negative inside) is d."""
    return max(0.0, min(1.0, 0.5 - d))


def over(dst, src):
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa + da * (1 - sa)
    if a <= 0:
        return (0, 0, 0, 0)
    return ((sr * sa + dr * da * (1 - sa)) / a, (sg * sa + dg * da * (1 - sa)) / a,
            (sb * sa + db * da * (1 - sa)) / a, a)


def render(name, width, height, layers):
    """layers: list of (sdf(x, y) -> distance in pixels, colour(x, y) -> rgba), painted in order."""
    rows = []
    for j in range(height):
        y = j + 0.5
        row = []
        for i in range(width):
            x = i + 0.5
            px = (0.0, 0.0, 0.0, 0.0)
            for sdf, colour in layers:
                c = coverage(sdf(x, y))
                if c > 0:
                    r, g, b, a = colour(x, y)
                    px = over(px, (r, g, b, a * c))
            row.append(px)
        rows.append(row)
    write_png(name, width, height, rows)


# ---- Distance functions (pixels; y grows downwards in the image).

def rounded_box(cx, cy, hw, hh, r):
    def f(x, y):
        qx, qy = abs(x - cx) - (hw - r), abs(y - cy) - (hh - r)
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - r
    return f


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def polygon(points):
    def f(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for k in range(n):
            ax, ay = points[k]
            bx, by = points[(k + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return f


def grow(sdf, by):
    return lambda x, y: sdf(x, y) - by


def union(*sdfs):
    return lambda x, y: min(s(x, y) for s in sdfs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def solid(r, g, b, a=1.0):
    return lambda x, y: (r, g, b, a)


def vertical(top, bottom, y0, y1):
    def f(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(top[k] + (bottom[k] - top[k]) * t for k in range(4))
    return f


def star_points(cx, cy, outer, inner, n=5):
    pts = []
    for k in range(2 * n):
        ang = -math.pi / 2 + k * math.pi / n
        r = outer if k % 2 == 0 else inner
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def star_sprite(name, light, dark, rim):
    s = 128
    body = grow(polygon(star_points(64, 68, 54, 24)), 4)
    render(name, s, s, [
        (lambda x, y: body(x, y - 3), solid(0, 0, 0, 0.18)),   # soft drop shadow
        (body, solid(*rim)),
        (grow(body, -5), vertical(light, dark, 14, 118)),
        (grow(polygon(star_points(60, 60, 26, 11)), 2), solid(1, 1, 1, 0.35)),  # highlight
    ])


def main():
    star_sprite("star", (1.0, 0.9, 0.35, 1), (1.0, 0.66, 0.12, 1), (0.78, 0.42, 0.08, 1))
    star_sprite("star_empty", (0.9, 0.84, 0.8, 1), (0.8, 0.72, 0.68, 1), (0.62, 0.52, 0.48, 1))

    # The panel, the button and the bar are shape descriptors (panel.json, ...) that the renderer draws
    # with fixed corners at any size.

    # Hand: a pointing finger on a rounded palm, white with a dark outline; the fingertip is at the
    # top centre (the sprite's pivot is placed there in the layouts).
    finger = rounded_box(40, 42, 13, 36, 13)
    palm = rounded_box(66, 108, 40, 34, 22)
    knuckles = union(rounded_box(64, 80, 11, 12, 10), rounded_box(85, 82, 10, 11, 9),
                     rounded_box(103, 86, 9, 10, 8))
    thumb = grow(polygon([(30, 96), (44, 90), (76, 118), (68, 128)]), 7)
    hand = union(finger, palm, knuckles)
    render("hand", 128, 160, [
        (lambda x, y: hand(x - 3, y - 4) - 3, solid(0, 0, 0, 0.2)),
        (grow(hand, 4), solid(0.3, 0.18, 0.12, 1)),
        (hand, vertical((1, 1, 1, 1), (0.93, 0.9, 0.88, 1), 0, 160)),
        (grow(thumb, 4), solid(0.3, 0.18, 0.12, 1)),
        (thumb, solid(0.97, 0.95, 0.93, 1)),
    ])

    # Hint arrows: straight up, and a quarter-turn arrow for turning pieces.
    shaft = rounded_box(32, 80, 9, 44, 9)
    head = polygon([(32, 6), (60, 44), (4, 44)])
    arrow = union(shaft, grow(head, 2))
    render("arrow_up", 64, 128, [(grow(arrow, 3), solid(0.3, 0.18, 0.12, 1)), (arrow, solid(1, 1, 1, 1))])

    ring = subtract(circle(64, 64, 46), circle(64, 64, 28))
    gap = polygon([(64, 64), (64, -1), (129, -1), (129, 64)])
    bend = subtract(ring, gap)
    tip = grow(polygon([(62, 2), (96, 27), (62, 52)]), 1)
    turn = union(bend, tip)
    render("turn", 128, 128, [(grow(turn, 3), solid(0.3, 0.18, 0.12, 1)), (turn, solid(1, 1, 1, 1))])


if __name__ == "__main__":
    main()
