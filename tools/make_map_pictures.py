#!/usr/bin/env python3
"""Makes the season map's pictures (assets/Textures/Maps/<MapName>.png).

For every season of the level table, a small picture of that season's world: its first stage's
background, road and dressing as the race camera sees them a few seconds after the start, taken
with the game's own renderer from a throw-away profile that stands at that season. Run from the
repository root after a build:

    tools/make_map_pictures.py [build/quorvex]

Needs `sqlite3` and a `convert` that can write a PPM (the picture is cut and scaled here).
"""
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT = 224, 206            # the picture frame's shape on the map
CROP = (0, 140, 360, 330)           # x, y, w, h of the band with the scenery and the road


def read_ppm(data):
    parts, pos = [], 0
    while len(parts) < 4:  # magic, width, height, maxval (no comments in what convert writes)
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        parts.append(data[pos:end])
        pos = end
    assert parts[0] == b"P6", "not a binary PPM"
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[pos + 1:pos + 1 + w * h * 3]


def scaled(w, pixels, crop, out_w, out_h):
    """Area average of the crop into out_w x out_h."""
    cx, cy, cw, ch = crop
    rows = []
    for oy in range(out_h):
        y0, y1 = cy + oy * ch // out_h, cy + max((oy + 1) * ch // out_h, oy * ch // out_h + 1)
        row = bytearray()
        for ox in range(out_w):
            x0, x1 = cx + ox * cw // out_w, cx + max((ox + 1) * cw // out_w, ox * cw // out_w + 1)
            acc, n = [0, 0, 0], 0
            for y in range(y0, y1):
                base = y * w * 3
                for x in range(x0, x1):
                    i = base + x * 3
                    acc[0] += pixels[i]
                    acc[1] += pixels[i + 1]
                    acc[2] += pixels[i + 2]
                    n += 1
            row += bytes(v // n for v in acc)
        rows.append(bytes(row))
    return rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/quorvex"
    out = "assets/Textures/Maps"
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    work = tempfile.mkdtemp(prefix="qv-map-pictures.")
    try:
        # A profile the game made itself, so that the store's layout is its own.
        base = os.path.join(work, "base")
        subprocess.run([game, "--headless", "--profile", base, "--frames", "2"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        with open("assets/Data/LevelData.csv", encoding="utf-8") as table:
            rows = [line.rstrip("\n").split(",") for line in table if line.startswith("*,") and line[2:3].isdigit()]
        for row in rows:
            season, level, picture = row[1], row[2], row[7]
            if not picture:
                continue
            profile = os.path.join(work, "p")
            shutil.rmtree(profile, ignore_errors=True)
            os.makedirs(profile)
            shutil.copy(os.path.join(base, "profile.db"), profile)
            with sqlite3.connect(os.path.join(profile, "profile.db")) as db:
                db.execute("insert or replace into kv values('CurSeason', 0, ?, NULL)", (int(season),))
                db.execute("insert or replace into kv values('CurrentStage', 0, 0, NULL)")
            shot = os.path.join(work, "shot.png")
            subprocess.run([game, "--profile", profile, "--race", level, "--autoplay", "--frames", "300", "--seed",
                            "1", "--window", "360x640", "--screenshot", shot], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            ppm = subprocess.run(["convert", shot, "ppm:-"], stdout=subprocess.PIPE, check=True).stdout
            w, _, pixels = read_ppm(ppm)
            write_png(os.path.join(out, picture + ".png"), WIDTH, HEIGHT, scaled(w, pixels, CROP, WIDTH, HEIGHT))
            print(f"{picture}: season {season} ({level})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
