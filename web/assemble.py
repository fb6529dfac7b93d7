#!/usr/bin/env python3
"""Assembles the static site of the browser build: the page (with the saves' database as the game's
file system makes it), the game's .js/.wasm/.data, the manifest, the icons (drawn here) and the offline
worker, whose cache name is a hash of all the other files."""
import hashlib
import json
import math
import re
import shutil
import struct
import sys
import zlib
from pathlib import Path

WEB = Path(__file__).resolve().parent
GAME_FILES = ["vantrel.js", "vantrel.wasm", "vantrel.data"]
PAGE_FILES = ["index.html", "manifest.webmanifest"]


def png(width, height, rgba_rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(row) for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rounded_box(x, y, x0, y0, x1, y1, radius):
    """Coverage (0..1) of pixel centre (x, y) by a rounded rectangle, with a one-pixel soft edge."""
    cx, cy = min(max(x, x0 + radius), x1 - radius), min(max(y, y0 + radius), y1 - radius)
    d = math.hypot(x - cx, y - cy) - radius
    return min(1.0, max(0.0, 0.5 - d))


def icon(size):
    """The game's picture: a box of 3 x 3 chocolates in the first theme's colours, on its pink."""
    background, box, edge = (0xE9, 0xD9, 0xD9), (0xFA, 0xD0, 0xD6), (0xF4, 0x3F, 0x63)
    chocolates = [(0xFF, 0x30, 0x39), (0xFF, 0xF4, 0xC9), (0xF4, 0x8A, 0x3F)]
    pattern = [0, 1, 0, 2, 0, 2, 0, 1, 0]
    s = size / 512.0
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            color = [c * (1 - 0.12 * y / size) for c in background]  # the game's backdrop darkens downwards
            def over(rgb, a):
                for i in range(3):
                    color[i] = color[i] * (1 - a) + rgb[i] * a
            # the box inside the maskable safe zone (the middle 80%)
            over(edge, rounded_box(x, y, 96 * s, 96 * s, 416 * s, 416 * s, 36 * s))
            over(box, rounded_box(x, y, 108 * s, 108 * s, 404 * s, 404 * s, 28 * s))
            for i, kind in enumerate(pattern):
                gx, gy = 124 * s + (i % 3) * 92 * s, 124 * s + (i // 3) * 92 * s
                a = rounded_box(x, y, gx, gy, gx + 80 * s, gy + 80 * s, 18 * s)
                if a > 0:
                    shade = 1.0 + 0.25 * max(0.0, 1 - ((x - gx) + (y - gy)) / (60 * s))
                    over(tuple(min(255, c * shade) for c in chocolates[kind]), a)
            row += [int(round(c)) for c in color] + [255]
        rows.append(row)
    return png(size, size, rows)


def saves_database(game_js):
    """The version and store name of the saves' database, as the game's file system (IDBFS) has them."""
    found = re.search(r'DB_VERSION\s*:\s*(\d+)\s*,\s*DB_STORE_NAME\s*:\s*"(\w+)"', game_js)
    if not found:
        sys.exit("assemble.py: vantrel.js has no IDBFS database version (is it linked with -lidbfs.js?)")
    return {"@IDBFS_VERSION@": found.group(1), "@IDBFS_STORE@": found.group(2)}


def main():
    build, site = Path(sys.argv[1]), Path(sys.argv[2])
    site.mkdir(parents=True, exist_ok=True)
    for name in GAME_FILES:
        shutil.copyfile(build / name, site / name)
    for name in PAGE_FILES:
        shutil.copyfile(WEB / name, site / name)
    page = (site / "index.html").read_text()
    for key, value in saves_database((build / "vantrel.js").read_text()).items():
        page = page.replace(key, value)
    (site / "index.html").write_text(page)
    for size in (192, 512):
        target = site / f"icon-{size}.png"
        if not target.exists() or target.stat().st_mtime < Path(__file__).stat().st_mtime:
            target.write_bytes(icon(size))
    files = PAGE_FILES + GAME_FILES + ["icon-192.png", "icon-512.png"]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    worker = (WEB / "sw.js").read_text()
    worker = worker.replace("@BUILD_HASH@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker)


if __name__ == "__main__":
    main()
