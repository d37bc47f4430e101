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
  fontdir  the console fonts (default: /usr/share/consolefonts)
  outdir   where the ROM fonts go (default: machine/rom/ beside tools/)
"""
import sys
from pathlib import Path

from console_font import cp437_unicode, load_psf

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


def load_8_wide(path):
    font = load_psf(path)
    if font.width != 8:
        raise SystemExit(f"{path}: glyphs are {font.width} pixels wide, need 8")
    return font


def lookup(fonts, code_point):
    for font in fonts:
        rows = font.get(code_point)
        if rows is not None:
            return bytes(rows)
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


def main(argv):
    font_dir = Path(argv[1] if len(argv) > 1 else "/usr/share/consolefonts")
    out_dir = Path(argv[2] if len(argv) > 2 else Path(__file__).resolve().parent.parent / "machine" / "rom")
    vga16 = [load_8_wide(font_dir / "FullGreek-VGA16.psf.gz"), load_8_wide(font_dir / "Uni2-VGA16.psf.gz")]
    vga8 = [load_8_wide(font_dir / "FullGreek-VGA8.psf.gz"), load_8_wide(font_dir / "Uni2-VGA8.psf.gz")]
    font16, missing16 = build(vga16, 16, DRAWN_8X16)
    font8, missing8 = build(vga8, 8, DRAWN_8X8)
    if 169 in missing8:  # reversed not sign: the mirror image of code 170
        font8[169 * 8:170 * 8] = bytes(mirror(b) for b in font8[170 * 8:171 * 8])
        missing8.remove(169)
    if missing16 or missing8:
        raise SystemExit(f"glyphs missing: 8x16 {missing16}, 8x8 {missing8}")
    out_dir.mkdir(parents=True, exist_ok=True)
    (out_dir / "ROM8X16.FNT").write_bytes(font16)
    (out_dir / "ROM8X8.FNT").write_bytes(font8)
    print(f"wrote {out_dir / 'ROM8X16.FNT'} and {out_dir / 'ROM8X8.FNT'}")


if __name__ == "__main__":
    main(sys.argv)
