"""Linux console fonts (PSF) and code page 437, for the scripts that make the
kit's fonts (make_fonts.py) and the emulated PC's ROM fonts
(make_rom_fonts.py).

A glyph is a tuple of `height` row integers for a cell of `width` columns;
pixel x (0 = left) of a row is bit (width - 1 - x).
"""
import gzip
import struct

# Code page 437 -> Unicode

LOW_SYMBOLS = [0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8,
               0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA,
               0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191,
               0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]


def cp437_unicode():
    """Code point of every CP437 code; 0 for code 0 (blank)."""
    table = [0] * 256
    table[1:32] = LOW_SYMBOLS
    for code in range(32, 127):
        table[code] = code
    table[127] = 0x2302
    for code, ch in zip(range(128, 256), bytes(range(128, 256)).decode("cp437")):
        table[code] = ord(ch)
    return table


class CellFont:
    """A source font on a fixed cell: width, height and a glyph per code point."""

    def __init__(self, name, width, height, glyphs):
        self.name = name
        self.width = width
        self.height = height
        self.glyphs = glyphs

    def get(self, cp):
        return self.glyphs.get(cp)


def load_psf(path):
    """Reads a PSF1 or PSF2 console font (gzip-compressed or not)."""
    raw = path.read_bytes()
    data = gzip.decompress(raw) if raw[:2] == b"\x1f\x8b" else raw
    glyphs = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, row_bytes, pos = 8, 1, 4
        table = pos + count * height
        bitmaps = [data[pos + i * height:pos + (i + 1) * height] for i in range(count)]
        if mode & 2:
            index, p = 0, table
            in_seq = False
            while p + 1 < len(data) and index < count:
                value = struct.unpack_from("<H", data, p)[0]
                p += 2
                if value == 0xFFFF:
                    index, in_seq = index + 1, False
                elif value == 0xFFFE:
                    in_seq = True
                elif not in_seq:
                    glyphs.setdefault(value, index)
        else:
            for i in range(count):
                glyphs[i] = i
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        row_bytes = (width + 7) // 8
        bitmaps = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
        if flags & 1:
            p, index = header + count * size, 0
            while p < len(data) and index < count:
                end = p
                while data[end] != 0xFF:
                    end += 1
                entry = data[p:end]
                single = entry.split(b"\xfe")[0]
                for ch in single.decode("utf-8", "replace"):
                    glyphs.setdefault(ord(ch), index)
                p, index = end + 1, index + 1
        else:
            for i in range(count):
                glyphs[i] = i
    else:
        raise ValueError(f"{path}: not a PSF font")
    result = {}
    for cp, index in glyphs.items():
        bitmap = bitmaps[index]
        rows = []
        for r in range(height):
            value = int.from_bytes(bitmap[r * row_bytes:(r + 1) * row_bytes], "big")
            rows.append(value >> (row_bytes * 8 - width))
        result[cp] = tuple(rows)
    return CellFont(path.name, width, height, result)
