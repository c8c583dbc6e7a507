#!/usr/bin/env python3
"""Renders the 4,000 bytes of a PC text screen (80 x 25 cells of a code page 437 byte and a colour
attribute, as the DOS program's test runner SCREEN.EXE writes them) as a PNG, with the glyphs of a
Linux console font (PSF, gzipped) and the 16 colours of the VGA palette.

    render_screen.py SCREEN.BIN FONT.psf.gz OUT.png
"""
import gzip
import struct
import sys
import zlib

# The glyphs of the bytes below 20h and of 7Fh, which code page 437 as a character set leaves to
# control characters.
LOW = [0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
       0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
       0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
           (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
           (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def code_point(byte):
    if byte < 0x20:
        return LOW[byte]
    if byte == 0x7F:
        return 0x2302
    return ord(bytes([byte]).decode("cp437"))


def read_font(name):
    """The glyphs (rows of bits) of a PSF 1 or 2 font, by Unicode code point."""
    data = gzip.open(name).read()
    glyphs = {}
    if data[:2] == b"\x36\x04":  # PSF 1: 256 or 512 glyphs of 8 pixels' width
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        table = data[4 + count * height:]
        bitmaps = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        at = 0
        for index in range(count):
            while at + 1 < len(table):
                (point,) = struct.unpack_from("<H", table, at)
                at += 2
                if point == 0xFFFF:
                    break
                if point != 0xFFFE:
                    glyphs.setdefault(point, bitmaps[index])
        return glyphs, 8, height
    magic, _, header, flags, count, size, height, width = struct.unpack_from("<8I", data)
    assert magic == 0x864AB572, "not a PSF font"
    bitmaps = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
    table = data[header + count * size:]
    at = 0
    for index in range(count):
        end = table.index(b"\xff", at)
        for char in table[at:end].split(b"\xfe")[0].decode("utf-8"):
            glyphs.setdefault(ord(char), bitmaps[index])
        at = end + 1
    return glyphs, width, height


def main():
    screen, font, out = sys.argv[1:4]
    cells = open(screen, "rb").read()
    glyphs, width, height = read_font(font)
    stride = (width + 7) // 8
    rows = []
    for row in range(25):
        for line in range(height):
            pixels = bytearray()
            for column in range(80):
                byte, attribute = cells[(row * 80 + column) * 2], cells[(row * 80 + column) * 2 + 1]
                bits = glyphs.get(code_point(byte), glyphs.get(ord("?")))[line * stride:(line + 1) * stride]
                on, off = PALETTE[attribute & 0x0F], PALETTE[(attribute >> 4) & 0x07]
                for x in range(width):
                    pixels += bytes(on if bits[x // 8] & (0x80 >> (x % 8)) else off)
            rows.append(b"\x00" + bytes(pixels))
    image_width, image_height = 80 * width, 25 * height

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", image_width, image_height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    open(out, "wb").write(png)


if __name__ == "__main__":
    main()
