#!/usr/bin/env python3
"""Prints "WIDTH HEIGHT" of a PNG file; fails unless it is a whole PNG."""
import struct
import sys
import zlib

with open(sys.argv[1], "rb") as f:
    data = f.read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("not a PNG")
position, width, height, ended = 8, 0, 0, False
while position + 8 <= len(data):
    length, kind = struct.unpack(">I4s", data[position:position + 8])
    if position + 12 + length > len(data):
        break
    body = data[position + 8:position + 8 + length]
    (crc,) = struct.unpack(">I", data[position + 8 + length:position + 12 + length])
    if zlib.crc32(kind + body) != crc:
        sys.exit("damaged chunk " + kind.decode("latin-1"))
    if kind == b"IHDR":
        width, height = struct.unpack(">II", body[:8])
    ended = kind == b"IEND"
    position += 12 + length
if not ended:
    sys.exit("the file stops before its end")
print(width, height)
