#!/usr/bin/env python3
"""Damaged outline fonts for the converter's tests, made with fontTools.

  crafted_outline_fonts.py OUTDIR

writes into OUTDIR:
  upem16.ttf      DejaVu Sans Mono's first 128 characters with head.unitsPerEm 16
                  (so each glyph is 128 em wide and high)
  huge_boxes.ttf  glyphs whose outlines reach 16000 units each way (units per em 2048)
  many_glyphs.ttf 65535 glyphs; the characters of code page 437 land on huge ones
"""
import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.subset import Options, Subsetter
from fontTools.ttLib import TTFont

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"


def upem16(out):
    font = TTFont(DEJAVU)
    del font["FFTM"]
    options = Options()
    options.hinting = False
    subsetter = Subsetter(options)
    subsetter.populate(unicodes=range(0x20, 0x80))
    subsetter.subset(font)
    font["head"].unitsPerEm = 16
    font.save(out)


def square(size):
    pen = TTGlyphPen(None)
    pen.moveTo((-size, -size))
    pen.lineTo((-size, size))
    pen.lineTo((size, size))
    pen.lineTo((size, -size))
    pen.closePath()
    return pen.glyph()


def built(out, glyph_count, huge_codes):
    names = [".notdef"] + ["g%d" % i for i in range(1, glyph_count)]
    fb = FontBuilder(2048, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({code: names[1 + i] for i, code in enumerate(huge_codes)})
    empty = TTGlyphPen(None).glyph()
    huge = square(16000)
    glyphs = {name: empty for name in names}
    for i in range(len(huge_codes)):
        glyphs[names[1 + i]] = huge
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (1229, 0) for name in names})
    fb.setupHorizontalHeader(ascent=1901, descent=-483)
    fb.setupNameTable({"familyName": "Crafted", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost(keepGlyphNames=False)
    fb.save(out)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    upem16(str(out / "upem16.ttf"))
    built(str(out / "huge_boxes.ttf"), 96, list(range(0x20, 0x7F)))
    latin = list(range(0x20, 0x7F)) + [0xC4, 0xD6, 0xDC, 0xE4, 0xF6, 0xFC, 0xDF, 0x2591, 0x2592, 0x2593, 0x2588]
    built(str(out / "many_glyphs.ttf"), 65535, latin)


if __name__ == "__main__":
    main()
