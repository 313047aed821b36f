#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon file (.ico); each picture is stored as PNG.

Usage: make-ico.py OUT.ico IN.png...
"""
import struct
import sys

ICON_TYPE = 1
HEADER_BYTES = 6
ENTRY_BYTES = 16
LARGEST_BYTE_SIDE = 256  # a side of 256 is written as 0


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("make-ico.py: not a PNG file")
    return struct.unpack(">II", data[16:24])


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    pictures = []
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            pictures.append(f.read())
    offset = HEADER_BYTES + ENTRY_BYTES * len(pictures)
    out = struct.pack("<HHH", 0, ICON_TYPE, len(pictures))
    for data in pictures:
        width, height = png_size(data)
        out += struct.pack("<BBBBHHII", width % LARGEST_BYTE_SIDE, height % LARGEST_BYTE_SIDE,
                           0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(pictures))


main()
