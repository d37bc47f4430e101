#!/usr/bin/env python3
"""Makes the emulated PC's ROM fonts machine/rom/ROM8X8.FNT and ROM8X16.FNT.

Each CP437 code 1..255 is mapped through Unicode to a glyph of a Linux console
font (PSF) of the Debian package console-setup-linux:

  8x16: FullGreek-VGA16.psf.gz, missing glyphs from Uni2-VGA16.psf.gz
  8x8:  FullGreek-VGA8.psf.gz, missing glyphs from Uni2-VGA8.psf.gz

FullGreek comes first: Uni2 maps the double-line box characters, the
triangles 30/31 and the inverse blocks 8/10 to stand-in glyphs (single
lines, arrows, solid blocks), FullGreek has their real forms.

The fonts draw codes 16 and 17 (the pointers right and left) as arrows or not
at all, so both sizes get the solid triangles drawn here.  The 8x8 font has no
form for codes 158, 169, 236, 239 and 240: 169 is the mirror image of 170, the
other four are drawn here, and so are 224, 226, 233, 234 and 237, which the 8x8
sources draw like other codes.  Code 0 is blank.

Usage: tools/make_rom_fonts.py [fontdir] [outdir]
"""
import gzip
import sys
from pathlib import Path

FONT_DIR = Path(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts")
OUT_DIR = Path(sys.argv[2] if len(sys.argv) > 2 else Path(__file__).resolve().parent.parent / "machine" / "rom")

LOW_SYMBOLS = [0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8,
               0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA,
               0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191,
               0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]

# Our own drawings, one byte per row, bit 7 leftmost.
DRAWN_8X16 = {
    16: [0x00, 0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00, 0x00],
    17: [0x00, 0x00, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0x00, 0x00, 0x00],
}
DRAWN_8X8 = {
    16: [0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00],
    17: [0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00],
    158: [0xE0, 0x90, 0x94, 0xEE, 0x84, 0x85, 0x82, 0x00],  # peseta sign
    236: [0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00],  # infinity
    239: [0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00],  # intersection
    240: [0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00],  # identical to
    # The 8x8 sources draw these like other codes (alpha like sharp s, Gamma,
    # Theta and Omega like box pieces, phi like the division sign).
    224: [0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00],  # alpha
    226: [0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00],  # Gamma
    233: [0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0x6C, 0x38, 0x00],  # Theta
    234: [0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00],  # Omega
    237: [0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0],  # phi
}


def cp437_unicode():
    table = [0] * 256
    table[1:32] = LOW_SYMBOLS
    for code in range(32, 127):
        table[code] = code
    table[127] = 0x2302
    for code, ch in zip(range(128, 256), bytes(range(128, 256)).decode("cp437")):
        table[code] = ord(ch)
    return table


def load_psf(path):
    """Returns (height, glyphs, {code point: glyph index}) of a PSF1 or PSF2 font."""
    data = gzip.open(path).read()
    umap = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        pos = 4 + count * height
        if mode & 6:
            for index in range(count):
                in_sequence = False
                while True:
                    u = int.from_bytes(data[pos:pos + 2], "little")
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        in_sequence = True  # the rest are combining sequences
                    elif not in_sequence:
                        umap.setdefault(u, index)
        return height, glyphs, umap
    if data[:4] != b"\x72\xb5\x4a\x86":
        raise SystemExit(f"{path}: not a PSF font")
    fields = [int.from_bytes(data[4 * k:4 * k + 4], "little") for k in range(8)]
    header_size, flags, count, per_glyph, height, width = fields[2:8]
    if width != 8:
        raise SystemExit(f"{path}: glyphs are {width} pixels wide, need 8")
    glyphs = [data[header_size + i * per_glyph:header_size + (i + 1) * per_glyph]
              for i in range(count)]
    if flags & 1:
        table = data[header_size + count * per_glyph:]
        pos = 0
        for index in range(count):
            end = table.index(b"\xff", pos)
            singles = table[pos:end].split(b"\xfe")[0].decode("utf-8")
            for ch in singles:
                umap.setdefault(ord(ch), index)
            pos = end + 1
    return height, glyphs, umap


def lookup(fonts, code_point):
    for height, glyphs, umap in fonts:
        if code_point in umap:
            return bytes(glyphs[umap[code_point]][:height])
    return None


def build(fonts, height, drawn):
    table = cp437_unicode()
    out = bytearray(256 * height)
    missing = []
    for code in range(1, 256):
        glyph = bytes(drawn[code]) if code in drawn else lookup(fonts, table[code])
        if glyph is None:
            missing.append(code)
            continue
        out[code * height:(code + 1) * height] = glyph
    return out, missing


def mirror(byte):
    return int(f"{byte:08b}"[::-1], 2)


def main():
    vga16 = [load_psf(FONT_DIR / "FullGreek-VGA16.psf.gz"), load_psf(FONT_DIR / "Uni2-VGA16.psf.gz")]
    vga8 = [load_psf(FONT_DIR / "FullGreek-VGA8.psf.gz"), load_psf(FONT_DIR / "Uni2-VGA8.psf.gz")]
    font16, missing16 = build(vga16, 16, DRAWN_8X16)
    font8, missing8 = build(vga8, 8, DRAWN_8X8)
    if 169 in missing8:  # reversed not sign: the mirror image of code 170
        font8[169 * 8:170 * 8] = bytes(mirror(b) for b in font8[170 * 8:171 * 8])
        missing8.remove(169)
    if missing16 or missing8:
        raise SystemExit(f"glyphs missing: 8x16 {missing16}, 8x8 {missing8}")
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    (OUT_DIR / "ROM8X16.FNT").write_bytes(font16)
    (OUT_DIR / "ROM8X8.FNT").write_bytes(font8)
    print(f"wrote {OUT_DIR / 'ROM8X16.FNT'} and {OUT_DIR / 'ROM8X8.FNT'}")


if __name__ == "__main__":
    main()
