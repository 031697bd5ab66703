#!/usr/bin/env python3
"""Writes the colour selector's gradient bars (GIF pictures) into data/: 256r.col, 256g.col and
256b.col run from black to full red, green and blue; 256bar.col runs through the hues as the
hue slider does (value and saturation full).  Each bar is 256 x 12 pixels, one column per
slider position."""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 256, 12


def hue_colour(h):
    # The hue slider's conversion at full value and saturation.
    hue = h / 255 * 6
    if hue >= 6:
        hue = 0
    k = math.trunc(hue)
    f = hue - k
    c = 255
    p = 0
    q = math.trunc((1 - f) * 255)
    t = math.trunc((1 - (1 - f)) * 255)
    return [(c, t, p), (q, c, p), (p, c, t), (p, q, c), (t, p, c), (c, p, q)][k]


def lzw_codes(indices):
    # 8-bit codes, a clear code before every 254 pixels so the code width stays 9 bits.
    clear, end = 256, 257
    codes = []
    for i, v in enumerate(indices):
        if i % 254 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    return codes


def pack(codes, width=9):
    out, acc, bits = bytearray(), 0, 0
    for code in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif(palette):
    head = b"GIF89a" + struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF7, 0, 0)
    table = b"".join(bytes(c) for c in palette)
    image = b"," + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
    data = pack(lzw_codes([x for _ in range(HEIGHT) for x in range(WIDTH)]))
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return head + table + image + b"\x08" + blocks + b"\x00;"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    bars = {
        "256r.col": [(x, 0, 0) for x in range(256)],
        "256g.col": [(0, x, 0) for x in range(256)],
        "256b.col": [(0, 0, x) for x in range(256)],
        "256bar.col": [hue_colour(x) for x in range(256)],
    }
    for name, palette in bars.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(gif(palette))


if __name__ == "__main__":
    main()
