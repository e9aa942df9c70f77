#!/usr/bin/env python3
"""Makes the ribbon's pictures of the client's resources from the Adwaita
icon theme (Debian package adwaita-icon-theme, its symbolic icons).

Inputs: resources/client/ribbon.rcl names what it needs.
  - lines "#  image N  NAME" list the image strips' pictures by index N;
    the strips ribbon16.png (16 x 16 cells) and ribbon32.png (32 x 32 cells)
    are written beside it, cell N holding NAME;
  - an "icon ... "FILE.png"  # adwaita: NAME" line names a 16-pixel icon
    resource, written as FILE.png.
The theme is read from /usr/share/icons/Adwaita (--theme DIR for another
place); the written files are checked in, so neither the build nor the
program needs the theme. Run it again after changing those lines:

    scripts/gen_ribbon_images.py

Only the Python standard library is used (PNG read and write by zlib).
"""
import argparse
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "resources", "client")


def read_png(path):
    """Answers (width, height, rows of RGBA bytes) of an 8-bit RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("%s: not a PNG" % path)
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    w, h, depth, ctype, _, _, interlace = ihdr
    if depth != 8 or ctype != 6 or interlace:
        sys.exit("%s: only 8-bit RGBA without interlacing is read" % path)
    raw = zlib.decompress(idat)
    stride, bpp = w * 4, 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[x] = (line[x] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def icon_file(theme, size, name):
    base = os.path.join(theme, "%dx%d" % (size, size))
    for folder in sorted(os.listdir(base)):
        p = os.path.join(base, folder, name + "-symbolic.symbolic.png")
        if os.path.isfile(p):
            return p
    sys.exit("no %d-pixel icon '%s' in %s" % (size, name, theme))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--theme", default="/usr/share/icons/Adwaita")
    args = ap.parse_args()
    rcl = open(os.path.join(RES, "ribbon.rcl"), encoding="utf-8").read().splitlines()
    images = {}
    icons = []
    for line in rcl:
        m = re.match(r"^#\s+image\s+(\d+)\s+([a-z0-9-]+)\s*$", line)
        if m:
            images[int(m.group(1))] = m.group(2)
        m = re.match(r'^icon\s+\S+\s+"([^"]+)"\s*#\s*adwaita:\s*([a-z0-9-]+)\s*$', line)
        if m:
            icons.append((m.group(1), m.group(2)))
    if sorted(images) != list(range(len(images))):
        sys.exit("ribbon.rcl: the image indexes must run from 0 without gaps")
    for size in (16, 32):
        rows = [b""] * size
        for i in range(len(images)):
            w, h, cell = read_png(icon_file(args.theme, size, images[i]))
            if (w, h) != (size, size):
                sys.exit("%s is %dx%d, not %d" % (images[i], w, h, size))
            rows = [rows[y] + cell[y] for y in range(size)]
        write_png(os.path.join(RES, "ribbon%d.png" % size), size * len(images), size, rows)
    for name, icon in icons:
        w, h, cell = read_png(icon_file(args.theme, 16, icon))
        write_png(os.path.join(RES, name), w, h, cell)
    print("%d images, %d icons" % (len(images), len(icons)))


if __name__ == "__main__":
    main()
