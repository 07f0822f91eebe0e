#!/usr/bin/env python3
"""Shows a screenshot as players with colour-vision deficiencies see it.

Usage: scripts/colour_vision.py SHOT.png [...]
Writes SHOT_deutan.png (red-green, green cone), SHOT_protan.png (red-green, red cone),
SHOT_tritan.png (blue-yellow) and SHOT_cvd.png (the original, deutan and tritan side by
side at half size). The filters are the full-severity matrices of Machado, Oliveira and
Fernandes (2009), applied on linear RGB. Screenshots come from the driver's
`screenshot` command (docs/driver.md). Plain Python: no image library needed.
"""
import struct
import sys
import zlib

MATRICES = {
    "deutan": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
    "protan": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
    "tritan": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]],
}


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA pictures without interlacing")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    out, prev = bytearray(), bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        out += line if bpp == 3 else b"".join(bytes(line[x * 4:x * 4 + 3]) for x in range(w))
    return w, h, bytes(out)


def write_png(path, w, h, rgb):
    raw = b"".join(b"\x00" + rgb[y * w * 3:(y + 1) * w * 3] for y in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


LINEAR = [(c / 255 / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4) for c in range(256)]


def encode(v):
    v = min(max(v, 0.0), 1.0)
    return round(255 * (v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055))


ENCODE = [encode(i / 4095) for i in range(4096)]


def simulate(rgb, m):
    out, seen = bytearray(len(rgb)), {}
    for i in range(0, len(rgb), 3):
        key = rgb[i:i + 3]
        px = seen.get(key)
        if px is None:
            r, g, b = (LINEAR[k] for k in key)
            px = bytes(ENCODE[min(4095, max(0, int((row[0] * r + row[1] * g + row[2] * b) * 4095)))] for row in m)
            seen[key] = px
        out[i:i + 3] = px
    return bytes(out)


def half(w, h, rgb):
    out = bytearray()
    for y in range(0, h - 1, 2):
        row = rgb[y * w * 3:(y + 1) * w * 3]
        for x in range(0, w - 1, 2):
            out += row[x * 3:x * 3 + 3]
    return w // 2, h // 2, bytes(out)


def main(paths):
    if not paths:
        raise SystemExit(__doc__)
    for path in paths:
        base = path[:-4] if path.endswith(".png") else path
        w, h, rgb = read_png(path)
        sheet = [half(w, h, rgb)]
        for name, m in MATRICES.items():
            seen = simulate(rgb, m)
            write_png(f"{base}_{name}.png", w, h, seen)
            if name != "protan":
                sheet.append(half(w, h, seen))
        hw, hh = sheet[0][0], sheet[0][1]
        rows = b"".join(b"".join(s[2][y * hw * 3:(y + 1) * hw * 3] for s in sheet) for y in range(hh))
        write_png(f"{base}_cvd.png", hw * len(sheet), hh, rows)
        print(f"{base}_cvd.png")


if __name__ == "__main__":
    main(sys.argv[1:])
